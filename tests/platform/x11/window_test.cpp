// Native windows on a real X server, seen from a second connection: frames
// and geometry, titles and window-manager properties, the close protocol,
// cursors, X errors and the cost of an empty pump.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <sys/socket.h>

#include <string>

#include "platform/win32.h"
#include "platform/x11/x11_testing.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::Probe;
using sorvel::testing::procedure_log;

// Both styles go straight to CreateWindowExA. The tests below show what each one yields:
// kCaptionStyle gives a 3-pixel frame with a 19-pixel top strip, and kBorderStyle gives a 1-pixel
// border on a screen-sized window.
constexpr DWORD kCaptionStyle = 0x96CA0000;  // the library's windowed style
constexpr DWORD kBorderStyle = 0x96880000;   // its full-screen style

// Every test window uses the logging class, so each message its procedure receives ends up in
// procedure_log. CW_USEDEFAULT leaves placement to the library, and the first test expects that
// placement to be the origin.
HWND make_window(const char* title, DWORD style, int width, int height) {
  return CreateWindowExA(0, sorvel::testing::logging_class(), title, style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The fixture's Probe is a second X connection, so every check reads the server's view of a window
// rather than the library's own records.
class X11Window : public ::testing::Test {
 protected:
  // Clearing the log here means a test's log holds only messages sent to its own windows, with
  // nothing left over from earlier tests.
  void SetUp() override { procedure_log().clear(); }
  Probe probe;
};

TEST_F(X11Window, CaptionedWindowIsItsOuterSizeAtTheOriginWithClientInside) {
  const HWND hwnd = make_window("captioned", kCaptionStyle, 800, 600);
  ASSERT_NE(hwnd, nullptr);
  // wait_for_top_level gives 0 when no top-level window with that title appears, hence the ASSERT
  // before any geometry is read.
  const Window outer = probe.wait_for_top_level("captioned");
  ASSERT_NE(outer, 0u);
  const auto outer_geometry = probe.geometry(outer);
  EXPECT_EQ(outer_geometry.x, 0);
  EXPECT_EQ(outer_geometry.y, 0);
  EXPECT_EQ(outer_geometry.width, 800);
  EXPECT_EQ(outer_geometry.height, 600);
  // The outer window holds exactly one viewable child, the client area, and its offsets give the
  // frame. 800 - 794 = 6 is three pixels on each side, and 600 - 578 = 22 is nineteen at the top
  // and three at the bottom.
  const auto inside = probe.viewable_children(outer);
  ASSERT_EQ(inside.size(), 1u);
  const auto client = probe.geometry(inside[0]);
  EXPECT_EQ(client.x, 3);
  EXPECT_EQ(client.y, 19);
  EXPECT_EQ(client.width, 794);
  EXPECT_EQ(client.height, 578);

  RECT window_rect;
  RECT client_rect;
  ASSERT_TRUE(GetWindowRect(hwnd, &window_rect));
  ASSERT_TRUE(GetClientRect(hwnd, &client_rect));
  // GetWindowRect reports the outer X window and GetClientRect the inner one, so these checks
  // prove the library's rectangles agree with the server's.
  EXPECT_EQ(window_rect.left, outer_geometry.x);
  EXPECT_EQ(window_rect.right - window_rect.left, outer_geometry.width);
  EXPECT_EQ(client_rect.right, client.width);
  EXPECT_EQ(client_rect.bottom, client.height);

  // Fixed size for the manager, placed where asked; the strip is face-coloured.
  XSizeHints hints{};
  long supplied = 0;
  // Minimum and maximum sizes both equal to the requested size tell a manager the window cannot be
  // resized, and USPosition asks it to keep the chosen position.
  ASSERT_TRUE(XGetWMNormalHints(probe.display(), outer, &hints, &supplied));
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize) && (hints.flags & USPosition));
  EXPECT_EQ(hints.min_width, 800);
  EXPECT_EQ(hints.max_width, 800);
  EXPECT_EQ(hints.min_height, 600);
  EXPECT_EQ(hints.max_height, 600);
  // Should a manager come later, it adds no caption of its own, and offers
  // neither resizing nor maximising.
  const std::vector<long> motif = probe.long_property(outer, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[0], 3) << "functions and decorations given";
  EXPECT_EQ(motif[1] & (2 | 16), 0) << "no resize, no maximise";
  EXPECT_EQ(motif[2], 0) << "no decorations";
  // (1, 1) and (799, 599) both lie in the frame, outside the 794 x 578 client that starts at (3,
  // 19).
  EXPECT_EQ(probe.pixel(outer, 1, 1), 0xF0F0F0u);
  // A row index of zero or more means ink was found in the top strip; a negative result fails.
  EXPECT_GE(probe.first_inked_row(outer, 3, 3, 200, 16), 0) << "the title is drawn in the strip";
  EXPECT_EQ(probe.pixel(outer, 799, 599), 0xF0F0F0u);
  DestroyWindow(hwnd);
  // Pumping once lets the library handle what has arrived before the probe asks whether the X
  // window still exists.
  sorvel::testing::pump_arrived();
  EXPECT_FALSE(probe.exists(outer));
}

TEST_F(X11Window, FullScreenWindowIsUndecoratedScreenSizedWithOnePixelBorder) {
  // The full-screen size comes from the library's screen metrics, which must match screen 0 as the
  // probe sees it.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(width, DisplayWidth(probe.display(), 0));
  EXPECT_EQ(height, DisplayHeight(probe.display(), 0));
  const HWND hwnd = make_window("full screen", kBorderStyle, width, height);
  ASSERT_NE(hwnd, nullptr);
  const Window outer = probe.wait_for_top_level("full screen");
  ASSERT_NE(outer, 0u);
  const auto geometry = probe.geometry(outer);
  EXPECT_EQ(geometry.x, 0);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_EQ(geometry.width, width);
  EXPECT_EQ(geometry.height, height);
  const auto inside = probe.viewable_children(outer);
  ASSERT_EQ(inside.size(), 1u);
  const auto client = probe.geometry(inside[0]);
  // The border is one pixel on every side, so the client starts at (1, 1) and is two pixels
  // narrower and shorter than the screen.
  EXPECT_EQ(client.x, 1);
  EXPECT_EQ(client.y, 1);
  EXPECT_EQ(client.width, width - 2);
  EXPECT_EQ(client.height, height - 2);
  // Both (0, 0) and the far corner lie on the border, not in the client.
  EXPECT_EQ(probe.pixel(outer, 0, 0), 0x646464u) << "the border in the window-frame colour";
  EXPECT_EQ(probe.pixel(outer, width - 1, height - 1), 0x646464u);
  const std::vector<long> motif = probe.long_property(outer, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  // Only the decorations bit is checked here, unlike the captioned case, which expects the
  // functions and decorations values together.
  EXPECT_EQ(motif[0] & 2, 2) << "decorations are given";
  EXPECT_EQ(motif[2], 0) << "and there are none";
  DestroyWindow(hwnd);
}

TEST_F(X11Window, TitleGoesOutAsUtf8AndLatin1WithClassAndProtocols) {
  // The title is passed as the single byte 0xE8. The probe finds the window by its _NET_WM_NAME,
  // where that character is two UTF-8 bytes, while WM_NAME keeps the single Latin-1 byte.
  const HWND hwnd = make_window("la rispettiva applicazione non \xE8 stata", kCaptionStyle, 300, 200);
  ASSERT_NE(hwnd, nullptr);
  const Window outer = probe.wait_for_top_level("la rispettiva applicazione non \xC3\xA8 stata");
  ASSERT_NE(outer, 0u) << "_NET_WM_NAME carries the UTF-8 of 0xE8";
  EXPECT_EQ(probe.bytes_property(outer, "WM_NAME"), "la rispettiva applicazione non \xE8 stata");
  XClassHint class_hint{};
  ASSERT_TRUE(XGetClassHint(probe.display(), outer, &class_hint));
  EXPECT_STREQ(class_hint.res_class, "Sorvel");
  // XGetClassHint allocates both strings, so both are freed even though only res_class is checked.
  XFree(class_hint.res_name);
  XFree(class_hint.res_class);
  const std::vector<long> protocols = probe.long_property(outer, "WM_PROTOCOLS");
  // Listing WM_DELETE_WINDOW in WM_PROTOCOLS is what lets a manager ask for a close by message,
  // which the close test below depends on.
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), static_cast<long>(probe.atom("WM_DELETE_WINDOW"))),
            protocols.end());
  EXPECT_EQ(probe.long_property(outer, "_NET_WM_WINDOW_TYPE"),
            std::vector<long>{static_cast<long>(probe.atom("_NET_WM_WINDOW_TYPE_NORMAL"))});

  // A later SetWindowTextA replaces both, the euro sign too.
  SetWindowTextA(hwnd, "\x80 5");
  probe.sync();
  sorvel::testing::pump_arrived();
  EXPECT_EQ(probe.bytes_property(outer, "_NET_WM_NAME"), "\xE2\x82\xAC 5");
  EXPECT_EQ(probe.bytes_property(outer, "WM_NAME"), "? 5") << "Latin-1 has no euro";
  DestroyWindow(hwnd);
}

TEST_F(X11Window, WindowManagerCloseArrivesAsSysCommandThenCloseThenDestroy) {
  const HWND hwnd = make_window("closing", kCaptionStyle, 300, 200);
  const Window outer = probe.wait_for_top_level("closing");
  ASSERT_NE(outer, 0u);
  // The creation messages are dropped so the order check sees only what the close produces.
  procedure_log().clear();
  // The event copies a manager's close request: a 32-bit WM_PROTOCOLS client message whose first
  // datum names WM_DELETE_WINDOW and whose second is the timestamp.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = outer;
  close.xclient.message_type = probe.atom("WM_PROTOCOLS");
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(probe.atom("WM_DELETE_WINDOW"));
  close.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, XSendEvent delivers the event to the client that created the window,
  // which is the library's connection.
  XSendEvent(probe.display(), outer, False, NoEventMask, &close);
  probe.sync();
  // The loop pumps until the window is gone, so it ends however many messages the close takes.
  sorvel::testing::pump([hwnd](const std::vector<MSG>&) { return !IsWindow(hwnd); });
  EXPECT_FALSE(IsWindow(hwnd));
  std::vector<UINT> order;
  for (const auto& logged : procedure_log()) {
    if (logged.message == WM_SYSCOMMAND || logged.message == WM_CLOSE || logged.message == WM_DESTROY) {
      order.push_back(logged.message);
      if (logged.message == WM_SYSCOMMAND) {
        // The low four bits of a WM_SYSCOMMAND wParam are not part of the command, so they are
        // masked off before comparing with SC_CLOSE.
        EXPECT_EQ(logged.wparam & 0xFFF0, SC_CLOSE);
      }
    }
  }
  // Other logged messages are filtered out, so only the relative order of these three is checked.
  EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  sorvel::testing::pump_arrived();
  EXPECT_FALSE(probe.exists(outer));
}

TEST_F(X11Window, ManagerMovesAndFocusChangesReachTheCore) {
  const HWND first = make_window("first", kCaptionStyle, 200, 100);
  const HWND second = make_window("second", kCaptionStyle, 200, 100);
  const Window first_outer = probe.wait_for_top_level("first");
  const Window second_outer = probe.wait_for_top_level("second");
  ASSERT_NE(first_outer, 0u);
  ASSERT_NE(second_outer, 0u);
  // Both windows are shown as they are created, so the second one ends up in front.
  EXPECT_EQ(GetForegroundWindow(), second) << "the last one shown has the keyboard";

  // Focus set by another client must reach the library as a change of both foreground and active
  // window.
  XSetInputFocus(probe.display(), first_outer, RevertToParent, CurrentTime);
  probe.sync();
  sorvel::testing::pump([first](const std::vector<MSG>&) { return GetForegroundWindow() == first; });
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(GetActiveWindow(), first);

  // A manager tells where it put a window with a synthetic configure event.
  XEvent moved{};
  moved.xconfigure.type = ConfigureNotify;
  // The event and window fields both name the outer window. StructureNotifyMask delivers the event
  // to clients that select structure events on that window.
  moved.xconfigure.event = moved.xconfigure.window = first_outer;
  moved.xconfigure.x = 40;
  moved.xconfigure.y = 25;
  moved.xconfigure.width = 200;
  moved.xconfigure.height = 100;
  XSendEvent(probe.display(), first_outer, False, StructureNotifyMask, &moved);
  probe.sync();
  RECT rect{};
  // The rectangle is re-read on each pump until the move lands, so rect holds the final value for
  // the checks below.
  sorvel::testing::pump([first, &rect](const std::vector<MSG>&) {
    GetWindowRect(first, &rect);
    return rect.left == 40;
  });
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 25);
  // right is 40 + 200, because the outer width is unchanged by the move.
  EXPECT_EQ(rect.right, 240);
  POINT origin{0, 0};
  ClientToScreen(first, &origin);
  // The client origin adds the captioned frame's offsets: 40 + 3 = 43 and 25 + 19 = 44.
  EXPECT_EQ(origin.x, 43);
  EXPECT_EQ(origin.y, 44);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(X11Window, WithAManagerActivationIsAskedOfIt) {
  // A manager names itself on the root and listens to its children.
  const Window manager = XCreateSimpleWindow(probe.display(), probe.root(), 0, 0, 1, 1, 0, 0, 0);
  const Atom check = probe.atom("_NET_SUPPORTING_WM_CHECK");
  for (Window on : {probe.root(), manager}) {
    XChangeProperty(probe.display(), on, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&manager), 1);
  }
  // Client messages sent to the root with SubstructureNotifyMask reach the probe only once it
  // selects that mask on the root.
  XSelectInput(probe.display(), probe.root(), SubstructureNotifyMask);
  probe.sync();
  const HWND hwnd = make_window("managed", kCaptionStyle, 200, 100);
  sorvel::testing::pump_arrived();
  Window asked_for = 0;
  // The probe's queue is drained until a _NET_ACTIVE_WINDOW request appears; other events, such as
  // the new window's creation, are discarded.
  sorvel::testing::eventually([&] {
    while (XPending(probe.display()) > 0 && asked_for == 0) {
      XEvent event;
      XNextEvent(probe.display(), &event);
      if (event.type == ClientMessage && event.xclient.message_type == probe.atom("_NET_ACTIVE_WINDOW")) {
        asked_for = event.xclient.window;
        // In a _NET_ACTIVE_WINDOW request, a first datum of 1 marks the source as an application
        // rather than a pager.
        EXPECT_EQ(event.xclient.data.l[0], 1) << "asked by an application";
      }
    }
    return asked_for != 0;
  });
  EXPECT_EQ(asked_for, probe.wait_for_top_level("managed"));
  // The property and the mask live on the shared root, so they are removed to let later tests see
  // no manager.
  XDeleteProperty(probe.display(), probe.root(), check);
  XSelectInput(probe.display(), probe.root(), NoEventMask);
  XDestroyWindow(probe.display(), manager);
  probe.sync();
  DestroyWindow(hwnd);
}

TEST_F(X11Window, ChildWindowSitsInItsParentsClientArea) {
  const HWND parent = make_window("parent", kCaptionStyle, 400, 300);
  // The child's position and size are given relative to its parent's client area.
  const HWND child = CreateWindowExA(0, sorvel::testing::logging_class(), "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40,
                                     parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  const Window outer = probe.wait_for_top_level("parent");
  ASSERT_NE(outer, 0u);
  const auto client = probe.viewable_children(outer);
  ASSERT_EQ(client.size(), 1u);
  // The child is an X window inside the parent's client window, not inside the outer frame, so its
  // coordinates carry no frame offset.
  const auto in_client = probe.viewable_children(client[0]);
  ASSERT_EQ(in_client.size(), 1u);
  const auto geometry = probe.geometry(in_client[0]);
  EXPECT_EQ(geometry.x, 10);
  EXPECT_EQ(geometry.y, 20);
  EXPECT_EQ(geometry.width, 50);
  EXPECT_EQ(geometry.height, 40);
  MoveWindow(child, 30, 5, 60, 10, TRUE);
  probe.sync();
  sorvel::testing::pump_arrived();
  // The same X window is read again after the move, which shows the child was moved in place
  // rather than recreated.
  const auto moved = probe.geometry(in_client[0]);
  EXPECT_EQ(moved.x, 30);
  EXPECT_EQ(moved.width, 60);
  DestroyWindow(parent);
}

TEST_F(X11Window, SystemCursorsShowOverTheWindowByName) {
  const HWND hwnd = make_window("cursors", kCaptionStyle, 300, 200);
  const Window outer = probe.wait_for_top_level("cursors");
  ASSERT_NE(outer, 0u);
  // The pointer must be over the window for the server to report that window's cursor.
  probe.move_pointer(150, 100);
  int event_base = 0;
  int error_base = 0;
  // XFixes is needed to read back the cursor on display together with its name.
  ASSERT_TRUE(XFixesQueryExtension(probe.display(), &event_base, &error_base));
  struct Case {
    LPCSTR id;
    const char* name;
  };
  // Each system cursor id is expected under the cursor-theme name paired with it.
  const Case cases[] = {{IDC_ARROW, "default"},        {IDC_IBEAM, "text"},           {IDC_WAIT, "wait"},
                        {IDC_CROSS, "crosshair"},      {IDC_UPARROW, "up-arrow"},     {IDC_SIZE, "all-scroll"},
                        {IDC_SIZENWSE, "nwse-resize"}, {IDC_SIZENESW, "nesw-resize"}, {IDC_SIZEWE, "ew-resize"},
                        {IDC_SIZENS, "ns-resize"},     {IDC_SIZEALL, "move"},         {IDC_NO, "not-allowed"},
                        {IDC_HAND, "pointer"},         {IDC_APPSTARTING, "progress"}, {IDC_HELP, "help"}};
  for (const Case& c : cases) {
    SetCursor(LoadCursorA(nullptr, c.id));
    // The image is read only after a pump, so whatever the library does in answer to SetCursor has
    // reached the server.
    sorvel::testing::pump_arrived();
    XFixesCursorImage* shown = XFixesGetCursorImage(probe.display());
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->name, c.name);
    EXPECT_GT(shown->width, 0);
    XFree(shown);
  }
  DestroyWindow(hwnd);
}

TEST_F(X11Window, AnXErrorIsRecordedAndTheProcessGoesOn) {
  const HWND hwnd = make_window("doomed", kCaptionStyle, 200, 100);
  const Window outer = probe.wait_for_top_level("doomed");
  ASSERT_NE(outer, 0u);
  // Errors are counted against this starting value, so errors from earlier in the run do not
  // matter.
  const unsigned long before = platform::x11::testing::error_count();
  // Another client destroys our window under us; our own destroy then
  // names a window that is gone.
  XDestroyWindow(probe.display(), outer);
  probe.sync();
  // The library's own destroy now names a window the server no longer has, so its request fails
  // with BadWindow.
  DestroyWindow(hwnd);
  sorvel::testing::pump_arrived();
  EXPECT_GT(platform::x11::testing::error_count(), before);
  EXPECT_EQ(platform::x11::testing::last_error_code(), BadWindow);
  // Even though its X request failed, the window is gone for the library too.
  EXPECT_FALSE(IsWindow(hwnd));
  // The layer still works.
  const HWND again = make_window("after the error", kCaptionStyle, 200, 100);
  EXPECT_NE(probe.wait_for_top_level("after the error"), 0u);
  DestroyWindow(again);
}

TEST_F(X11Window, EmptyPumpSendsNoRequest) {
  const HWND hwnd = make_window("idle", kCaptionStyle, 200, 100);
  ASSERT_NE(probe.wait_for_top_level("idle"), 0u);
  sorvel::testing::pump_arrived();
  Display* driver = platform::x11::testing::driver_display();
  ASSERT_NE(driver, nullptr);
  // XNextRequest is the serial of the next request on the library's connection. If it is unchanged
  // after the loop, the loop sent nothing.
  const unsigned long before = XNextRequest(driver);
  MSG msg;
  // GetMessageA is called only when PeekMessageA reports a message, so the loop never blocks on an
  // empty queue.
  for (int i = 0; i < 1000; ++i) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      GetMessageA(&msg, nullptr, 0, 0);
      DispatchMessageA(&msg);
    }
  }
  EXPECT_EQ(XNextRequest(driver), before);
  DestroyWindow(hwnd);
}

TEST_F(X11Window, LosingTheDisplayEndsTheProcessCleanly) {
  // The threadsafe style runs the statement in a newly started process, which begins without this
  // process's windows and connections.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 5 if it cannot create the window, which fails the expected code 0.
  // Otherwise it cuts the library's socket in both directions and loops until the library notices
  // and ends the process, with the message matched on stderr.
  EXPECT_EXIT(
      {
        const HWND hwnd = make_window("lost", kCaptionStyle, 200, 100);
        if (hwnd == nullptr) std::_Exit(5);
        shutdown(ConnectionNumber(platform::x11::testing::driver_display()), SHUT_RDWR);
        for (;;) {
          MSG msg;
          // Each pass pumps messages and swaps buffers, so the library keeps using its dead
          // connection; only the library can end this loop.
          PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
          SwapBuffers(GetDC(hwnd));
        }
      },
      ::testing::ExitedWithCode(0), "connection to the display was lost");
}

}  // namespace
