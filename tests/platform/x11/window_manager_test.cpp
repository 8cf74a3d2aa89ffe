// Native windows under a real window manager (openbox, started by
// with_openbox.sh, or Weston's for XWayland, by with_weston.sh): the
// manager's frame in place of ours, the layer's window rectangle following
// where the client really is, fixed sizes, full screen, shapes and the
// keyboard handed over by the manager.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win32.h"
#include "platform/x11/x11_testing.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::eventually;
using sorvel::testing::Geometry;
using sorvel::testing::Probe;
using sorvel::testing::procedure_log;
using sorvel::testing::pump;
using sorvel::testing::pump_arrived;

// Both style values go only to CreateWindowExA; the tests check what they produce on the server.
constexpr DWORD kCaptionStyle = 0x96CA0000;  // the library's windowed style
constexpr DWORD kBorderStyle = 0x96880000;   // its full-screen style

// Every window here uses the logging class, so its messages land in procedure_log, where last_move
// and the key test read them.
HWND make_window(const char* title, DWORD style, int x, int y, int width, int height) {
  return CreateWindowExA(0, sorvel::testing::logging_class(), title, style, x, y, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Whether the layer puts the client where the server shows it, and the
// window rectangle our insets around it.
bool layer_agrees(HWND hwnd, Probe& probe, Window window) {
  // Messages that have already arrived are handled first, so the layer has taken in what the
  // server sent before it is compared with the server.
  pump_arrived();
  const POINT real = probe.screen_position(window);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  // Our insets are 3 on the left and 19 above, the caption: if the server shows the client at
  // (103, 119), the client corner must be (103, 119) and the window rectangle must start at (100,
  // 100).
  return client.x == real.x && client.y == real.y && rect.left == real.x - 3 && rect.top == real.y - 19;
}

// The latest WM_MOVE of `hwnd`, as the client's corner.
POINT last_move(HWND hwnd) {
  // Stays at -1, -1 when no WM_MOVE of this window is logged; later entries overwrite earlier
  // ones, so the last move wins.
  POINT at{-1, -1};
  for (const auto& m : procedure_log()) {
    if (m.hwnd == hwnd && m.message == WM_MOVE) at = {GET_X_LPARAM(m.lparam), GET_Y_LPARAM(m.lparam)};
  }
  return at;
}

class X11WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test here needs a manager, so on a bare server they all skip instead of failing.
    if (probe.manager_name().empty()) GTEST_SKIP() << "no window manager runs: start through with_openbox.sh";
    // Starts each test with an empty log, so last_move and the key search see only this test's
    // messages.
    procedure_log().clear();
  }
  // Weston places X windows itself, has no seat to give the keyboard, and
  // answers neither move requests nor the extended states.
  bool weston() { return probe.manager_name() == "Weston WM"; }
  Probe probe;
};

TEST_F(X11WindowManager, CaptionedWindowIsTheClientAreaInTheManagersFrame) {
  const HWND hwnd = make_window("managed", kCaptionStyle, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600);
  ASSERT_NE(hwnd, nullptr);
  const Window window = probe.wait_for_top_level("managed");
  ASSERT_NE(window, 0u);
  const Geometry g = probe.geometry(window);
  // The 800 x 600 window rectangle less our insets: 3 left and 3 right leave 794, and 19 of
  // caption and 3 below leave 578. Only this client part is the X window the manager frames.
  EXPECT_EQ(g.width, 794);
  EXPECT_EQ(g.height, 578);
  const auto inside = probe.viewable_children(window);
  ASSERT_EQ(inside.size(), 1u);
  const Geometry client = probe.geometry(inside[0]);
  EXPECT_EQ(client.x, 0);
  EXPECT_EQ(client.y, 0);
  EXPECT_EQ(client.width, 794);
  EXPECT_EQ(client.height, 578);
  // The top 19 client rows are where a caption strip of ours would be drawn; -1 means no row there
  // carries ink.
  EXPECT_TRUE(eventually([&] {
    pump_arrived();
    return probe.first_inked_row(window, 0, 0, 794, 19) == -1;
  })) << "no caption strip of ours";
  // frame_of yields the manager's ancestor of the window; a result other than the window itself
  // shows the manager has wrapped it.
  const Window frame = probe.frame_of(window);
  ASSERT_NE(frame, window);
  if (!weston()) {
    EXPECT_EQ(probe.geometry(frame).x, 0) << "the manager's frame where ours would be";
    EXPECT_EQ(probe.geometry(frame).y, 0);
  }

  // The layer keeps the platform's rectangle around where the client is.
  EXPECT_TRUE(eventually([&] { return layer_agrees(hwnd, probe, window); }));
  // The platform side still reports the whole 800 x 600 rectangle and a 794 x 578 client, as if
  // our own frame were around it.
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 800);
  EXPECT_EQ(rect.bottom - rect.top, 600);
  RECT client_rect{};
  GetClientRect(hwnd, &client_rect);
  EXPECT_EQ(client_rect.right, 794);
  EXPECT_EQ(client_rect.bottom, 578);
  const POINT real = probe.screen_position(window);
  // WM_MOVE carries the client's screen corner in its lparam, not the outer corner.
  EXPECT_EQ(last_move(hwnd).x, real.x) << "WM_MOVE told the client's corner";
  EXPECT_EQ(last_move(hwnd).y, real.y);

  // Fixed size: what the manager offers, and what it was asked for.
  XSizeHints hints{};
  long supplied = 0;
  // Minimum equal to maximum in both directions is what fixes the size.
  ASSERT_TRUE(XGetWMNormalHints(probe.display(), window, &hints, &supplied));
  EXPECT_EQ(hints.min_width, 794);
  EXPECT_EQ(hints.max_width, 794);
  EXPECT_EQ(hints.min_height, 578);
  EXPECT_EQ(hints.max_height, 578);
  if (!weston()) {
    // Allowed actions are checked only off Weston, since Weston answers none of the extended
    // states.
    EXPECT_TRUE(probe.lists(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE"));
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
      EXPECT_FALSE(probe.lists(window, "_NET_WM_ALLOWED_ACTIONS", action)) << action;
    }
  }
  const std::vector<long> motif = probe.long_property(window, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[1] & (2 | 16), 0) << "no resize, no maximise";
  EXPECT_NE(motif[2] & 8, 0) << "the manager's title";
  // WM_TAKE_FOCUS in WM_PROTOCOLS lets the manager hand over the keyboard by message, which the
  // last test relies on.
  EXPECT_TRUE(probe.lists(window, "WM_PROTOCOLS", "WM_TAKE_FOCUS"));
  DestroyWindow(hwnd);
}

TEST_F(X11WindowManager, MovesByTheManagerOrTheLayerKeepTheRectangleTrue) {
  if (weston()) GTEST_SKIP() << "Weston moves no X window on request";
  const HWND hwnd = make_window("moving", kCaptionStyle, 40, 30, 300, 200);
  const Window window = probe.wait_for_top_level("moving");
  ASSERT_NE(window, 0u);
  // Waits until the layer agrees before any move, so a later agreement reflects the move and not
  // the starting state.
  ASSERT_TRUE(eventually([&] { return layer_agrees(hwnd, probe, window); }));

  // A pager asks the manager to move it (north-west gravity, x and y given).
  probe.ask_manager(window, "_NET_MOVERESIZE_WINDOW", {1 | (1 << 8) | (1 << 9) | (2 << 12), 200, 150, 0, 0});
  // With north-west gravity the frame's outer corner lands at the requested x of 200.
  EXPECT_TRUE(eventually([&] { return probe.geometry(probe.frame_of(window)).x == 200; }));
  EXPECT_TRUE(eventually([&] { return layer_agrees(hwnd, probe, window); })) << "moved by the manager";
  // The manager's move also reached the window procedure as a WM_MOVE at the client's new corner.
  EXPECT_EQ(last_move(hwnd).x, probe.screen_position(window).x);

  // The layer moves it: the manager's frame goes where our outer corner was asked.
  MoveWindow(hwnd, 10, 60, 300, 200, TRUE);
  EXPECT_TRUE(eventually([&] {
    const Geometry frame = probe.geometry(probe.frame_of(window));
    // (10, 60) is the outer corner given to MoveWindow; the manager's frame, not the client, must
    // end up there.
    return frame.x == 10 && frame.y == 60;
  }));
  EXPECT_TRUE(eventually([&] { return layer_agrees(hwnd, probe, window); })) << "moved by the layer";
  DestroyWindow(hwnd);
}

TEST_F(X11WindowManager, AskedToMaximiseTheManagerKeepsTheSize) {
  if (weston()) GTEST_SKIP() << "Weston keeps no _NET_WM_STATE_ABOVE to order the requests by";
  const HWND hwnd = make_window("fixed", kCaptionStyle, 0, 0, 300, 200);
  const Window window = probe.wait_for_top_level("fixed");
  ASSERT_NE(window, 0u);
  // Action 1 adds both maximised states; the last value, 2, marks the request as coming from a
  // pager or taskbar.
  probe.ask_manager(window, "_NET_WM_STATE",
                    {1, static_cast<long>(probe.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                     static_cast<long>(probe.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), 2});
  // A later request the manager grants: once it shows, the first was handled.
  probe.ask_manager(window, "_NET_WM_STATE", {1, static_cast<long>(probe.atom("_NET_WM_STATE_ABOVE")), 0, 2});
  ASSERT_TRUE(eventually([&] { return probe.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
  EXPECT_FALSE(probe.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"));
  // Still 300 x 200 less the insets, 294 x 178: the manager did not grow the fixed size.
  EXPECT_EQ(probe.geometry(window).width, 294);
  EXPECT_EQ(probe.geometry(window).height, 178);
  DestroyWindow(hwnd);
}

TEST_F(X11WindowManager, ScreenSizedUndecoratedWindowIsFullScreenAndBackAgain) {
  const Geometry screen = probe.screen();
  // A window in the full-screen style at exactly the screen size is expected to come up full
  // screen.
  const HWND hwnd = make_window("full", kBorderStyle, 0, 0, screen.width, screen.height);
  const Window window = probe.wait_for_top_level("full");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(probe.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
  // Full screen here means the manager's frame covers the whole screen from the origin.
  const Geometry frame = probe.geometry(probe.frame_of(window));
  EXPECT_EQ(frame.x, 0);
  EXPECT_EQ(frame.y, 0);
  EXPECT_EQ(frame.width, screen.width);
  EXPECT_EQ(frame.height, screen.height);

  // Shrinking must drop the state and reach the requested width; the pump inside the poll lets the
  // layer act on the change.
  MoveWindow(hwnd, 50, 40, 300, 200, TRUE);
  EXPECT_TRUE(eventually([&] {
    pump_arrived();
    return !probe.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN") && probe.geometry(window).width == 300;
  })) << "a window smaller than the screen is not full screen";
  // Back at screen size the full-screen state has to return.
  MoveWindow(hwnd, 0, 0, screen.width, screen.height, TRUE);
  EXPECT_TRUE(eventually([&] {
    pump_arrived();
    return probe.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
  }));
  DestroyWindow(hwnd);
}

TEST_F(X11WindowManager, WindowRegionCountsFromTheWindowNotTheClient) {
  const HWND hwnd = make_window("shaped", kCaptionStyle, 0, 0, 300, 200);
  const Window window = probe.wait_for_top_level("shaped");
  ASSERT_NE(window, 0u);
  // The region counts from the window's outer corner, so on the client X window it comes out
  // shifted by our insets.
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 50, 40), TRUE);
  pump_arrived();
  int count = 0;
  int ordering = 0;
  XRectangle* rects = XShapeGetRectangles(probe.display(), window, ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_EQ(rects[0].y, 0);
  // 50 less the 3-pixel left inset gives 47, and 40 less the 19-pixel caption gives 21, both from
  // the client's origin.
  EXPECT_EQ(rects[0].width, 47) << "less our left inset";
  EXPECT_EQ(rects[0].height, 21) << "less our caption";
  XFree(rects);
  DestroyWindow(hwnd);
}

TEST_F(X11WindowManager, KeyboardFollowsTheManagersActivation) {
  if (weston()) GTEST_SKIP() << "the headless compositor has no keyboard to give";
  const HWND first = make_window("first", kCaptionStyle, 0, 0, 300, 200);
  const HWND second = make_window("second", kCaptionStyle, 350, 0, 300, 200);
  const Window first_window = probe.wait_for_top_level("first");
  const Window second_window = probe.wait_for_top_level("second");
  ASSERT_NE(first_window, 0u);
  ASSERT_NE(second_window, 0u);
  // Focus on the server comes first; the layer learns of it only through events, hence the pump
  // afterwards.
  ASSERT_TRUE(probe.wait_for_focus(second_window)) << "the manager gives the newest window the keyboard";
  pump([second](const std::vector<MSG>&) { return GetForegroundWindow() == second; });
  EXPECT_EQ(GetForegroundWindow(), second);

  // A taskbar activates the first: the keyboard and the foreground follow.
  probe.ask_manager(first_window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  ASSERT_TRUE(probe.wait_for_focus(first_window));
  pump([first](const std::vector<MSG>&) { return GetForegroundWindow() == first; });
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(GetActiveWindow(), first);
  // Clears the log so that the search below sees only the keys of this tap.
  procedure_log().clear();
  probe.tap(XK_a);
  // Waiting for WM_KEYUP means the whole tap has come through, so the WM_KEYDOWN sought next is
  // already logged.
  pump([](const std::vector<MSG>&) {
    return std::any_of(procedure_log().begin(), procedure_log().end(),
                       [](const auto& m) { return m.message == WM_KEYUP; });
  });
  const auto key_down = std::find_if(procedure_log().begin(), procedure_log().end(),
                                     [](const auto& m) { return m.message == WM_KEYDOWN; });
  ASSERT_NE(key_down, procedure_log().end());
  EXPECT_EQ(key_down->hwnd, first);
  // Letter keys arrive as the upper-case virtual key, so XK_a gives 'A'.
  EXPECT_EQ(key_down->wparam, static_cast<WPARAM>('A'));
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(X11WindowManager, WhatTheServerRefusesIsRecordedAndTheLayerGoesOn) {
  if (weston()) GTEST_SKIP() << "Weston minimises no X window on request";
  const HWND hwnd = make_window("minimised", kCaptionStyle, 0, 0, 300, 200);
  const Window window = probe.wait_for_top_level("minimised");
  ASSERT_NE(window, 0u);
  // WM_CHANGE_STATE with IconicState asks the manager to iconify the window.
  probe.ask_manager(window, "WM_CHANGE_STATE", {IconicState});
  ASSERT_TRUE(eventually([&] { return !probe.viewable(window); })) << "the manager hid it";
  // A keyboard hand-over that comes too late: the server refuses to focus
  // a hidden window.
  const unsigned long before = platform::x11::testing::error_count();
  // A WM_TAKE_FOCUS message as a manager would send it, built by hand so that it arrives while the
  // window is hidden.
  XEvent take_focus{};
  take_focus.xclient.type = ClientMessage;
  take_focus.xclient.window = window;
  take_focus.xclient.message_type = probe.atom("WM_PROTOCOLS");
  take_focus.xclient.format = 32;
  take_focus.xclient.data.l[0] = static_cast<long>(probe.atom("WM_TAKE_FOCUS"));
  take_focus.xclient.data.l[1] = CurrentTime;
  // With a named window and NoEventMask the event goes to that window's owner, the layer, whatever
  // events the window selects.
  XSendEvent(probe.display(), window, False, NoEventMask, &take_focus);
  // Makes sure the message has reached the server before the pump starts.
  probe.sync();
  EXPECT_TRUE(eventually([&] {
    pump_arrived();
    return platform::x11::testing::error_count() > before;
  }));
  // BadMatch is the error X gives for focusing a window that is not viewable.
  EXPECT_EQ(platform::x11::testing::last_error_code(), BadMatch);
  // A new window after the error shows the layer still serves requests.
  const HWND again = make_window("after the refusal", kCaptionStyle, 0, 0, 300, 200);
  EXPECT_NE(probe.wait_for_top_level("after the refusal"), 0u) << "the layer goes on";
  DestroyWindow(again);
  DestroyWindow(hwnd);
}

}  // namespace
