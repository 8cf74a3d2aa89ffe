// The connection: opening it, the process-wide error handlers, the atoms,
// and the event loop that turns X events into what the core understands.
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_driver.h"
#include "platform/x11/x11_internal.h"
#include "platform/x11/x11_testing.h"

namespace platform::x11 {
namespace {

// The latest error the non-fatal handler saw, with a running count; each new error overwrites the
// fields of the one before.
ErrorRecord g_errors;
// The sink told of a lost display; poll and wait each point it at the sink they were given, so it
// is the latest one passed in.
EventSink* g_lost_sink = nullptr;
// Set once the I/O handler has run; after that the destructor and flush send nothing to the
// server.
bool g_lost = false;
// The most recently constructed driver, cleared by its own destructor; only the testing hooks read
// it.
X11Driver* g_live_driver = nullptr;

// Returning 0 lets Xlib carry on after the failed request.
int on_x_error(Display*, XErrorEvent* error) {
  // X's own handler ends the process; a failed request is no reason to.
  ++g_errors.count;
  g_errors.error_code = error->error_code;
  g_errors.request_code = error->request_code;
  g_errors.minor_code = error->minor_code;
  g_errors.resource = error->resourceid;
  return 0;
}

// Flushes every stdio stream, then exits with status 0, so a lost display ends the process as a
// normal exit with atexit handlers run.
[[noreturn]] void end_without_display() {
  std::fputs("sorvel: the connection to the display was lost; ending.\n", stderr);
  std::fflush(nullptr);
  std::exit(0);
}

// g_lost is set before the sink is told, so if the sink's work or exit-time cleanup touches the
// dead connection and lands here again, the process leaves through _exit instead of looping.
int on_io_error(Display*) {
  if (g_lost) _exit(0);  // lost again while ending: leave at once
  g_lost = true;
  if (g_lost_sink != nullptr) g_lost_sink->display_lost();
  end_without_display();
}

}  // namespace

const ErrorRecord& error_record() { return g_errors; }
void set_lost_display_sink(EventSink* sink) { g_lost_sink = sink; }
bool display_was_lost() { return g_lost; }

// The handlers are process-wide, not per connection; call_once keeps a second driver from
// installing them again.
void install_error_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_io_error);
  });
}

// Takes the open display and closes it in the destructor; caches the default screen's root,
// visual, depth and colormap, interns the atoms, probes SHAPE, RENDER and XKB, and loads the
// keymap.
X11Driver::X11Driver(Display* display)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      default_visual_(DefaultVisual(display, screen_)),
      default_depth_(DefaultDepth(display, screen_)),
      default_colormap_(DefaultColormap(display, screen_)) {
  // The order must match the fields of Atoms exactly, because the loop below copies the results
  // into the struct as if it were an array.
  static const char* const kAtomNames[] = {"WM_PROTOCOLS",
                                           "WM_DELETE_WINDOW",
                                           "WM_STATE",
                                           "WM_CHANGE_STATE",
                                           "_NET_WM_NAME",
                                           "_NET_WM_ICON_NAME",
                                           "UTF8_STRING",
                                           "_NET_WM_ICON",
                                           "_NET_WM_PID",
                                           "_NET_WM_PING",
                                           "_NET_WM_WINDOW_TYPE",
                                           "_NET_WM_WINDOW_TYPE_DIALOG",
                                           "_NET_WM_WINDOW_TYPE_NORMAL",
                                           "_NET_ACTIVE_WINDOW",
                                           "_NET_SUPPORTING_WM_CHECK",
                                           "_MOTIF_WM_HINTS",
                                           "WM_TAKE_FOCUS",
                                           "_NET_WM_STATE",
                                           "_NET_WM_STATE_FULLSCREEN",
                                           "_NET_WM_STATE_MODAL",
                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                           "_NET_WM_STATE_SKIP_PAGER",
                                           "_NET_WM_USER_TIME"};
  constexpr int kAtomCount = static_cast<int>(sizeof kAtomNames / sizeof kAtomNames[0]);
  // This checks the count only, not the order: a name added here needs its field added at the same
  // place in Atoms.
  static_assert(sizeof(Atoms) == kAtomCount * sizeof(Atom));
  Atom interned[kAtomCount];
  // One round trip for all names; with only_if_exists False, each name is created if the server
  // does not have it yet.
  XInternAtoms(display_, const_cast<char**>(kAtomNames), kAtomCount, False, interned);
  // The Atom fields are contiguous, so they are filled as an array starting at the first one.
  Atom* fields = &atoms_.wm_protocols;
  for (int i = 0; i < kAtomCount; ++i) fields[i] = interned[i];

  int event_base = 0;
  int error_base = 0;
  // event_base and error_base are scratch values here, reused by the RENDER and XKB queries.
  have_shape_ = XShapeQueryExtension(display_, &event_base, &error_base) != 0;
  int shape_major = 0;
  int shape_minor = 0;
  // Input shapes came with version 1.1; before it the bounding shape alone
  // decides where the pointer goes.
  have_input_shape_ = have_shape_ && XShapeQueryVersion(display_, &shape_major, &shape_minor) != 0 &&
                      (shape_major > 1 || (shape_major == 1 && shape_minor >= 1));
  have_render_ = XRenderQueryExtension(display_, &event_base, &error_base) != 0;

  int xkb_opcode = 0;
  int xkb_major = XkbMajorVersion;
  int xkb_minor = XkbMinorVersion;
  // The version goes in as the one compiled against and comes back as the server's; on success
  // xkb_event_base_ is the one event type all XKB events share.
  if (XkbQueryExtension(display_, &xkb_opcode, &xkb_event_base_, &error_base, &xkb_major, &xkb_minor)) {
    Bool supported = False;
    // A held key then gives repeated presses without releases between them.
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    detectable_repeat_ = supported != 0;
    // Keymap and new-keyboard notifications only mark the keymap stale in translate.
    constexpr unsigned kMapEvents = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
    XkbSelectEvents(display_, XkbUseCoreKbd, kMapEvents, kMapEvents);
  } else {
    // -1 matches no event type, so translate never mistakes an ordinary event for an XKB one.
    xkb_event_base_ = -1;
  }
  load_keymap();
  g_live_driver = this;
}

// After a lost display only the global pointer is cleared, and every server call is skipped.
X11Driver::~X11Driver() {
  if (g_live_driver == this) g_live_driver = nullptr;
  if (g_lost) return;  // nothing left to free on the server
  // The current context is released first, so no context is destroyed while it is current.
  if (current_context_ != 0) glXMakeCurrent(display_, None, nullptr);
  for (auto& [id, context] : contexts_) glXDestroyContext(display_, context->context);
  // Windows are released after the contexts, because zombie records are kept only while a GL
  // context uses them.
  for (auto& [id, window] : windows_) release_record(*window);
  for (auto& window : zombies_) release_record(*window);
  if (message_font_ != nullptr) XftFontClose(display_, message_font_);
  if (status_font_ != nullptr) XftFontClose(display_, status_font_);
  for (auto& [depth, gc] : gcs_) XFreeGC(display_, gc);
  if (keymap_ != nullptr) XkbFreeKeyboard(keymap_, XkbAllComponentsMask, True);
  XCloseDisplay(display_);
}

POINT X11Driver::screen_size() const { return {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)}; }

bool X11Driver::window_manager_running() {
  // A running manager names its check window on the root, and the window
  // names itself.
  auto check_window = [this](Window on) -> Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Reads one 32-bit XA_WINDOW item; a failed read, or any other type, format or count, counts
    // as no window.
    if (XGetWindowProperty(display_, on, atoms_.net_supporting_wm_check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
      // Xlib hands format-32 data back as an array of long, hence the unsigned long read.
      found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return found;
  };
  const Window manager = check_window(root_);
  // A property left behind by a manager that has exited names a window that is gone or no longer
  // names itself, so both reads must agree.
  return manager != 0 && check_window(manager) == manager;
}

// ---- Events ----

void X11Driver::poll(EventSink& sink) {
  // The sink is set before any Xlib call that could reach the I/O handler.
  set_lost_display_sink(&sink);
  // Only what has already arrived: reading the socket sends no request.
  for (int queued = XEventsQueued(display_, QueuedAfterReading); queued > 0;
       queued = XEventsQueued(display_, QueuedAlready)) {
    XEvent event;
    XNextEvent(display_, &event);
    translate(event, sink);
  }
}

void X11Driver::wait(EventSink& sink, int timeout_ms) {
  set_lost_display_sink(&sink);
  // Blocks on the socket only when nothing is queued even after reading; a negative timeout waits
  // with no limit.
  if (XEventsQueued(display_, QueuedAfterReading) == 0) {
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // poll is restarted when a signal interrupts it; a timeout or any other error falls through to
    // poll, which then finds nothing.
    while (::poll(&connection, 1, timeout_ms < 0 ? -1 : timeout_ms) < 0 && errno == EINTR) {
    }
  }
  poll(sink);
}

void X11Driver::flush() {
  if (!g_lost) XFlush(display_);
}

// Keyboard-map changes are handled first, for any window; next come windows of a manager's frame,
// then our own outer and client windows found through target; events on any other window are
// dropped.
void X11Driver::translate(XEvent& event, EventSink& sink) {
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    keymap_stale_ = true;
    return;
  }
  // Every XKB event carries the extension's single base type, with its kind in a subfield, so one
  // compare catches them all.
  if (event.type == xkb_event_base_) {
    keymap_stale_ = true;
    return;
  }
  if (const auto frame = frames_.find(event.xany.window); frame != frames_.end()) {
    follow_frame(event, *frame->second, sink);
    return;
  }
  const EventTarget* found = target(event.xany.window);
  if (found == nullptr) return;
  WindowRecord& window = *found->record;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      translate_key(event.xkey, window, sink);
      break;
    case ButtonPress:
    case ButtonRelease:
      translate_button(event.xbutton, window, sink);
      break;
    case MotionNotify:
      translate_motion(event.xmotion, window, sink);
      break;
    // A client area reports each exposed rectangle to the core; the frame is repainted whole,
    // once, on the last Expose of a series (count 0).
    case Expose:
      if (found->client) {
        const XExposeEvent& e = event.xexpose;
        // Right and bottom are exclusive: x 10 with width 5 gives right 15.
        sink.expose(window.hwnd, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
      } else if (event.xexpose.count == 0) {
        paint_frame(window);
      }
      break;
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& e = event.xfocus;
      // Focus moving inside our own frame, or for a keyboard grab, is no change.
      if (!window.top_level() || found->client || e.detail == NotifyInferior || e.detail == NotifyPointer ||
          e.mode == NotifyGrab || e.mode == NotifyUngrab) {
        break;
      }
      if (event.type == FocusOut) {
        keys_down_.reset();  // releases elsewhere never reach us
        x_buttons_ = 0;
      }
      sink.focus_changed(window.hwnd, event.type == FocusIn);
      break;
    }
    case ClientMessage: {
      const XClientMessageEvent& e = event.xclient;
      // Only 32-bit WM_PROTOCOLS messages are read; data.l[0] names the protocol and data.l[1]
      // carries its timestamp.
      if (e.message_type != atoms_.wm_protocols || e.format != 32) break;
      const auto protocol = static_cast<Atom>(e.data.l[0]);
      if (protocol == atoms_.wm_delete_window) {
        sink.close_request(window.hwnd);
      } else if (protocol == atoms_.wm_take_focus) {
        // The manager hands us the keyboard; the core routes keys on to its focus window.
        if (window.mapped) XSetInputFocus(display_, window.outer, RevertToParent, static_cast<Time>(e.data.l[1]));
      } else if (protocol == atoms_.net_wm_ping) {
        // A ping is answered by sending the same message back, readdressed to the root window the
        // manager listens on.
        XEvent reply = event;
        reply.xclient.window = root_;
        XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
      }
      break;
    }
    case ConfigureNotify:
    case ReparentNotify:
    case MapNotify:
    case UnmapNotify:
      // Structure changes are followed on the outer window; the same events on the client window
      // are ignored.
      if (!found->client) handle_structure(event, window, sink);
      break;
    default:
      break;
  }
}

namespace testing {

// Null when no driver is alive, so a test can tell whether a display was opened.
Display* driver_display() { return g_live_driver != nullptr ? g_live_driver->display() : nullptr; }
unsigned long error_count() { return g_errors.count; }
unsigned char last_error_code() { return g_errors.error_code; }

}  // namespace testing
}  // namespace platform::x11

namespace platform {

// The handlers go in before the display opens, so a failure while opening already meets them; null
// when no display can be had.
std::unique_ptr<DisplayDriver> make_x11_driver() {
  x11::install_error_handlers();
  Display* display = x11::open_display();
  if (display == nullptr) return nullptr;
  return std::make_unique<x11::X11Driver>(display);
}

}  // namespace platform
