/*
 * Gives tests a second X connection of their own for looking at windows and sending input, plus
 * helpers that drain the layer's message queue. Probe owns one Display from construction to
 * destruction and sends every query through it. Each input method ends in XSync, so the server has
 * handled the request before the call returns. The waiting helpers poll through eventually and can
 * pump the layer's queue between polls, so the window under test gets to map and paint. A
 * registered window class logs every message its procedure gets into one process-wide list.
 */
#include "tests/support/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

#include "platform/x11/x11_connection.h"

namespace sorvel::testing {
namespace {

// Key messages count only when they are not one of the four character messages TranslateMessage
// adds, so WM_KEYDOWN passes and WM_CHAR does not; every message in the mouse range counts.
bool is_input(UINT message) {
  const bool character =
      message == WM_CHAR || message == WM_SYSCHAR || message == WM_DEADCHAR || message == WM_SYSDEADCHAR;
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST && !character) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Each message is recorded before the default handling, so the log keeps the order in which the
// procedure saw them.
LRESULT logging_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  procedure_log().push_back({hwnd, message, wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

Probe::Probe() : display_(platform::x11::open_display()) {
  // No probe can work without a display, so the process ends at once.
  if (display_ == nullptr) std::abort();
}

Probe::~Probe() { XCloseDisplay(display_); }

void Probe::ignore_errors() {
  // The handler is process-wide and returns 0, so an X error on any connection is dropped instead
  // of reaching Xlib's default handler, which ends the process.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

Geometry Probe::screen() const {
  return {0, 0, DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

// With only_if_exists False the server creates the atom when it does not exist yet, so a new name
// still gets an atom.
Atom Probe::atom(const char* name) { return XInternAtom(display_, name, False); }

bool Probe::lists(Window window, const char* name, const char* value) {
  const std::vector<long> atoms = long_property(window, name);
  return std::find(atoms.begin(), atoms.end(), static_cast<long>(atom(value))) != atoms.end();
}

std::string Probe::manager_name() {
  const std::vector<long> check = long_property(root(), "_NET_SUPPORTING_WM_CHECK");
  // The supporting window must be listed exactly once; a missing or malformed property means no
  // manager is reported.
  if (check.size() != 1) return "";
  return bytes_property(static_cast<Window>(check.front()), "_NET_WM_NAME").value_or("");
}

std::vector<Window> Probe::children(Window window) {
  Window root_return = 0;
  Window parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  // XQueryTree returns 0 on failure, which leaves the list empty; the array it allocates is copied
  // out and then freed either way.
  if (XQueryTree(display_, window, &root_return, &parent, &list, &count) != 0) out.assign(list, list + count);
  if (list != nullptr) XFree(list);
  return out;
}

bool Probe::viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::vector<Window> Probe::viewable_children(Window window) {
  std::vector<Window> out;
  for (Window child : children(window)) {
    if (viewable(child)) out.push_back(child);
  }
  return out;
}

Window Probe::parent(Window window) {
  Window root_return = 0;
  Window up = 0;
  Window* list = nullptr;
  unsigned count = 0;
  // 0 stands for failure, which callers see the same as having no parent.
  if (XQueryTree(display_, window, &root_return, &up, &list, &count) == 0) return 0;
  if (list != nullptr) XFree(list);
  return up;
}

Window Probe::frame_of(Window window) {
  // Climbs until the next step would reach the root or fail, so the last window below the root is
  // returned; an unframed top-level window is its own frame.
  for (Window up = parent(window); up != 0 && up != root(); up = parent(window)) window = up;
  return window;
}

POINT Probe::screen_position(Window window) {
  int x = 0;
  int y = 0;
  Window child = 0;
  // Maps the window's origin (0, 0) into root coordinates; the child output is not used.
  XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
  return {x, y};
}

bool Probe::exists(Window window) {
  // Top-level windows, and the clients in managers' frames.
  for (Window child : children(root())) {
    if (child == window) return true;
    // Only two levels are searched, so a window nested deeper than a frame's direct child is
    // reported as missing.
    for (Window inner : children(child)) {
      if (inner == window) return true;
    }
  }
  return false;
}

Geometry Probe::geometry(Window window) {
  Window root_return = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display_, window, &root_return, &x, &y, &width, &height, &border, &depth);
  return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<std::string> Probe::bytes_property(Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> out;
  // The length is counted in 32-bit units, so up to 1 << 16 of them (256 KiB) are read. A missing
  // property comes back with type None, and both it and a property of another format yield
  // nullopt.
  if (XGetWindowProperty(display_, window, atom(name), 0, 1 << 16, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) == Success &&
      type != None && format == 8) {
    // For format 8, count is the number of bytes.
    out = std::string(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

std::vector<long> Probe::long_property(Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(display_, window, atom(name), 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) == Success &&
      format == 32) {
    const long* values = reinterpret_cast<const long*>(data);
    out.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

bool Probe::wait_viewable(Window window, bool pump_layer) {
  return eventually([&] {
    // Pumping first lets the layer handle its own map requests before visibility is checked.
    if (pump_layer) pump_arrived();
    return viewable(window);
  });
}

bool Probe::wait_for_focus(Window window, std::chrono::milliseconds timeout) {
  return eventually(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        // Walks up from the focus window, so focus on any descendant of `window` counts as well;
        // the walk stops at the root or at 0, which is also what no focus gives.
        for (Window w = focus; w != 0 && w != root();) {
          if (w == window) return true;
          Window root_return = 0, parent = 0;
          Window* list = nullptr;
          unsigned count = 0;
          // A failed query ends the walk, and the check counts as not focused.
          if (XQueryTree(display_, w, &root_return, &parent, &list, &count) == 0) break;
          if (list != nullptr) XFree(list);
          w = parent;
        }
        return false;
      },
      timeout);
}

Window Probe::wait_for_top_level(const std::string& utf8_title, bool pump_layer, std::chrono::milliseconds timeout) {
  Window found = 0;
  eventually(
      [&] {
        if (pump_layer) pump_arrived();  // the window's own events first, as it maps and paints
        // Both the title and the map state must match, so a window that already has its name but
        // is not yet mapped keeps the wait going.
        auto titled = [&](Window w) { return bytes_property(w, "_NET_WM_NAME") == utf8_title && viewable(w); };
        for (Window child : children(root())) {
          if (titled(child)) {
            found = child;
            return true;
          }
          for (Window inner : children(child)) {  // a client in a manager's frame
            if (titled(inner)) {
              found = inner;
              return true;
            }
          }
        }
        return false;
      },
      timeout);
  // One more pump after success dispatches whatever arrived while the last poll ran.
  if (found != 0 && pump_layer) pump_arrived();
  return found;
}

unsigned long Probe::pixel(Window window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // ~0UL has bits set above the 24 any colour uses, so it cannot be mistaken for a real pixel.
  if (image == nullptr) return ~0UL;
  const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return value;
}

int Probe::first_inked_row(Window window, int left, int top, int width, int height, unsigned long background) {
  XImage* image = XGetImage(display_, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  int found = -1;
  // The outer loop stops once a row is found; the inner break only leaves the current row.
  for (int y = 0; y < height && found < 0; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != background) {
        found = y;
        break;
      }
    }
  }
  XDestroyImage(image);
  return found;
}

unsigned Probe::keycode(KeySym keysym) { return XKeysymToKeycode(display_, keysym); }

void Probe::key(KeySym keysym, bool press) {
  // A delay of CurrentTime makes the server handle the event at once.
  XTestFakeKeyEvent(display_, keycode(keysym), press ? True : False, CurrentTime);
  sync();
}

void Probe::tap(KeySym keysym) {
  key(keysym, true);
  key(keysym, false);
}

void Probe::move_pointer(int x, int y) {
  // Screen -1 moves the pointer on whichever screen it is currently on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  sync();
}

void Probe::button(unsigned button, bool press) {
  XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
  sync();
}

void Probe::click(unsigned which) {
  button(which, true);
  button(which, false);
}

void Probe::drag(unsigned which, int from_x, int from_y, int to_x, int to_y) {
  constexpr int kSteps = 10;
  move_pointer(from_x, from_y);
  button(which, true);
  // Integer steps: from x 0 to 25 the moves go to 2, 5, 7, 10 and so on up to 25, so the last step
  // lands exactly on `to`.
  for (int i = 1; i <= kSteps; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    move_pointer(from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  button(which, false);
}

void Probe::request_close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes only to the client that created `window`, the way a
  // window manager's close request arrives.
  XSendEvent(display_, window, False, NoEventMask, &event);
  sync();
}

void Probe::ask_manager(Window window, const char* type, std::vector<long> values) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(type);
  event.xclient.format = 32;
  // At most five longs fit in a format-32 client message; extra values are dropped, and any not
  // given stay 0 from value-initialisation.
  for (std::size_t i = 0; i < values.size() && i < 5; ++i) event.xclient.data.l[i] = values[i];
  // Sent to the root with these masks, so the window manager, which selects SubstructureRedirect
  // there, receives it.
  XSendEvent(display_, root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
  sync();
}

void Probe::send_key(Window window, KeySym keysym) {
  for (const bool press : {true, false}) {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = root();
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode(keysym);
    // propagate True lets an unhandled key pass on to ancestors; press and release share a single
    // sync below.
    XSendEvent(display_, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  }
  sync();
}

std::vector<MSG> pump(const std::function<bool(const std::vector<MSG>&)>& done, std::chrono::milliseconds timeout) {
  std::vector<MSG> taken;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  POINT ignored;
  GetCursorPos(&ignored);  // a round trip: what the server sent is now here
  // done is asked before each message, once on the empty list too, so a predicate that is already
  // true returns at once.
  while (!done(taken) && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      taken.push_back(msg);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      // A 1 ms sleep while the queue is empty keeps the loop from spinning until a message or the
      // deadline comes.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return taken;
}

std::vector<MSG> pump_arrived() {
  std::vector<MSG> taken;
  POINT ignored;
  // The same round trip as in pump, then the queue is drained without waiting for more.
  GetCursorPos(&ignored);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    taken.push_back(msg);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return taken;
}

std::vector<MSG> input_only(const std::vector<MSG>& messages) {
  std::vector<MSG> out;
  for (const MSG& m : messages) {
    if (is_input(m.message)) out.push_back(m);
  }
  return out;
}

std::vector<LoggedMessage>& procedure_log() {
  // One list for the whole process, shared by every window of the class.
  static std::vector<LoggedMessage> log;
  return log;
}

const char* logging_class() {
  // Registration runs once, on first use; function-local static initialisation is thread-safe, and
  // a failure is remembered rather than retried.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = logging_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "X11TestWindow";
    return RegisterClassA(&wc) != 0;
  }();
  // nullptr tells the caller the class could not be registered.
  return registered ? "X11TestWindow" : nullptr;
}

}  // namespace sorvel::testing
