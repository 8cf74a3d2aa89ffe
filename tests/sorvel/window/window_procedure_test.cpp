// The GL window's procedure and the frame loop's pump, on the headless
// display: drags, keys, mouse-look, callbacks, one message per pump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "sorvel/sorvel.h"
#include "tests/sorvel/window/input_state.h"

namespace {

// Packs x into the low word and y into the high word. Casting to WORD keeps a negative value as
// its 16-bit form, so -5 becomes 0xFFFB. The edge cases expect the procedure to read this back as
// -5.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class WindowProcedure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::testing::use_headless_display();
    WNDCLASSA wc{};
    wc.lpfnWndProc = GLWNDPROC;
    wc.lpszClassName = "GLWindowUnderTest";
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Registration runs only when the class is absent, since a second RegisterClassA for the same
    // class would fail.
    if (!GetClassInfoExA(nullptr, wc.lpszClassName, &existing)) {
      ASSERT_NE(RegisterClassA(&wc), 0);
    }
  }

  void SetUp() override {
    sorvel::testing::reset_input_state();
    WIDTH = 800;
    HEIGHT = 600;
    // 0x96CA0000 is the style the lifecycle test expects WINDOWCREATE to give a windowed window.
    // Here the window is built directly with the procedure under test.
    HWINDOW = CreateWindowExA(0, "GLWindowUnderTest", "test", 0x96CA0000, CW_USEDEFAULT, CW_USEDEFAULT, WIDTH, HEIGHT,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(HWINDOW, nullptr);
    // Creation queues messages. Handling them now keeps them out of the pump tests.
    drain();
  }

  void TearDown() override {
    DestroyWindow(HWINDOW);
    drain();
  }

  static void drain() {
    MSG m;  // paint messages stay until a dispatch validates them
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }

  static void send(UINT message, WPARAM wparam, LPARAM lparam) { SendMessageA(HWINDOW, message, wparam, lparam); }
};

// One press, one move and the rotations and depth expected afterwards. The speed is stored in
// MSPEED before the press.
struct DragCase {
  const char* name;
  UINT button_down;
  UINT button_up;
  WPARAM held;
  std::int32_t speed;
  POINT from;
  POINT to;
  float x_rotation;
  float y_rotation;
  float depth;
};

class Drags : public WindowProcedure, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, ChangeAnglesAndDepthByTheirArithmetic) {
  const DragCase& c = GetParam();
  MSPEED = c.speed;
  send(c.button_down, c.held, at(c.from.x, c.from.y));
  send(WM_MOUSEMOVE, c.held, at(c.to.x, c.to.y));
  EXPECT_FLOAT_EQ(XROT, c.x_rotation);
  EXPECT_FLOAT_EQ(YROT, c.y_rotation);
  EXPECT_FLOAT_EQ(DEPTH, c.depth);
  // The second copies of the angles and depth track the first during a button drag, and
  // SETOMX/SETOMY hold the last move's position.
  EXPECT_EQ(XROT2, XROT);
  EXPECT_EQ(YROT2, YROT);
  EXPECT_EQ(DEPTH2, DEPTH);
  EXPECT_EQ(SETOMX, c.to.x);
  EXPECT_EQ(SETOMY, c.to.y);
  EXPECT_EQ(GetCapture(), HWINDOW);
  send(c.button_up, 0, at(c.to.x, c.to.y));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The expected values fit rotation = pixels × speed / 2 and depth = −pixels × speed / 10. For
// example, 10 pixels down at speed 2 gives an x rotation of 10 and a right-drag depth of −2. 3
// pixels right at speed 1 gives 1.5, which shows the division is done in floating point.
INSTANTIATE_TEST_SUITE_P(
    LeftAndRight, Drags,
    ::testing::Values(
        DragCase{"left_10_down_speed_2", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 2, {100, 100}, {100, 110}, 10, 0, 0},
        DragCase{"left_3_right_speed_1_is_real_division", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 1, {100, 100},
                 {103, 100}, 0, 1.5f, 0},
        DragCase{"right_10_down_speed_2", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 2, {100, 100}, {100, 110}, 0, 0, -2},
        DragCase{"right_10_up_speed_2", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 2, {100, 100}, {100, 90}, 0, 0, 2},
        DragCase{"speed_0_moves_nothing", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 0, {100, 100}, {130, 170}, 0, 0, 0},
        // Captured positions left of or above the client area are negative.
        DragCase{"left_drag_past_left_edge", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 2, {5, 100}, {-5, 100}, 0, -10, 0},
        DragCase{"left_drag_past_top_edge", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 2, {100, 3}, {100, -7}, -10, 0, 0},
        DragCase{"right_drag_past_top_edge", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 2, {100, 3}, {100, -7}, 0, 0, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// The press fixes SETMX/SETMY, moves update XCOORD/YCOORD, and XROT adds up across moves. 8 then 2
// pixels at speed 2 gives 10. The left button's release zeroes all four, but the right drag's
// ZCOORD stays at its last move.
TEST_F(WindowProcedure, DragAnchorsFollowPressMovesAndRelease) {
  MSPEED = 2;
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(10, 20));
  EXPECT_TRUE(LEFTMOUSEDOWN && LEFTMOUSEDOWN2);
  EXPECT_EQ(SETMX, 10);
  EXPECT_EQ(SETMY, 20);
  send(WM_MOUSEMOVE, MK_LBUTTON, at(14, 28));
  EXPECT_EQ(XCOORD, 14);
  EXPECT_EQ(YCOORD, 28);
  EXPECT_EQ(SETMX, 10) << "the press point stays";
  send(WM_MOUSEMOVE, MK_LBUTTON, at(14, 30));
  EXPECT_FLOAT_EQ(XROT, 10.0f) << "8 + 2 pixels down";
  send(WM_LBUTTONUP, 0, at(14, 30));
  EXPECT_FALSE(LEFTMOUSEDOWN || LEFTMOUSEDOWN2);
  EXPECT_EQ(XCOORD, 0);
  EXPECT_EQ(YCOORD, 0);
  EXPECT_EQ(SETMX, 0);
  EXPECT_EQ(SETMY, 0);

  send(WM_RBUTTONDOWN, MK_RBUTTON, at(0, 50));
  send(WM_MOUSEMOVE, MK_RBUTTON, at(0, 60));
  send(WM_RBUTTONUP, 0, at(0, 60));
  EXPECT_EQ(ZCOORD, 60) << "the right-drag anchor is kept after release";
}

// Releasing the right button drops the capture even though the left drag is still flagged down.
TEST_F(WindowProcedure, RightPressDuringLeftDragReleasesTheCapture) {
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
  send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at(10, 10));
  send(WM_RBUTTONUP, MK_LBUTTON, at(10, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(LEFTMOUSEDOWN);
}

TEST_F(WindowProcedure, MouseLookTurnsByOffsetFromCentreAndClampsTheSecondAngle) {
  // The test relies on the window being in the foreground; the assertion confirms that before
  // mouse-look is checked.
  ASSERT_EQ(GetForegroundWindow(), HWINDOW);
  MOUSEFREE = true;
  MSPEED = 2;
  // Mouse-look reads the real cursor, not the lParam. From x = 450, the offset of 50 from centre x
  // 400 at speed 2 turns XROT by 1. The cursor then goes back to (400, 300), half of WIDTH and
  // HEIGHT.
  SetCursorPos(450, 300);
  send(WM_MOUSEMOVE, 0, at(1, 1));
  EXPECT_FLOAT_EQ(XROT, 1.0f);
  EXPECT_FLOAT_EQ(XROT2, 1.0f);
  EXPECT_EQ(MPOS.X, 450);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 400);
  EXPECT_EQ(cursor.y, 300);

  // Far vertical offsets show that YROT and YROT2 are clamped to −60 and 60.
  SetCursorPos(400, -20000);
  send(WM_MOUSEMOVE, 0, at(1, 1));
  EXPECT_EQ(YROT, -60.0f);
  EXPECT_EQ(YROT2, -60.0f);
  SetCursorPos(400, 20000);
  send(WM_MOUSEMOVE, 0, at(1, 1));
  EXPECT_EQ(YROT, 60.0f);

  send(WM_KEYUP, 'Q', 0);
  EXPECT_FALSE(MOUSEFREE) << "any key release ends mouse-look";
  SetCursorPos(500, 300);
  // After mouse-look ends, a move off-centre leaves XROT where it was.
  send(WM_MOUSEMOVE, 0, at(1, 1));
  EXPECT_FLOAT_EQ(XROT, 1.0f);
}

TEST_F(WindowProcedure, KeyTableRecordsDownAndUp) {
  // Key-down stores −1 whether or not the repeat bit is set, and key-up stores 0. Codes past the
  // table are skipped, without the range-error exit of the lifecycle test.
  send(WM_KEYDOWN, 'A', 0);
  send(WM_KEYDOWN, 'A', KF_REPEAT_BIT);
  EXPECT_EQ(SETKEY['A'], -1);
  send(WM_KEYUP, 'A', 0);
  EXPECT_EQ(SETKEY['A'], 0);
  send(WM_KEYDOWN, 501, 0);  // no entry: not recorded, and no range error
  send(WM_KEYUP, 0x10000, 0);
}

TEST_F(WindowProcedure, EscapeEndsTheLoopButKeepsTheWindow) {
  ACTIVE = true;
  // Escape clears ACTIVE and posts WM_QUIT, but neither destroys the window nor records the key.
  send(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(ACTIVE);
  EXPECT_TRUE(IsWindow(HWINDOW));
  EXPECT_EQ(SETKEY[VK_ESCAPE], 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(WindowProcedure, SystemCloseDestroysTheWindowAndEndsTheLoop) {
  ACTIVE = true;
  send(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(ACTIVE);
  EXPECT_FALSE(IsWindow(HWINDOW));
}

// Callback calls in order, as strings. The window shows as 1 when it is HWINDOW; 273 is
// WM_COMMAND.
std::vector<std::string> g_calls;
LRESULT record_command(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_calls.push_back("command " + std::to_string(hwnd == HWINDOW) + " " + std::to_string(message) + " " +
                    std::to_string(wparam) + " " + std::to_string(lparam));
  // A non-zero answer, so that SendMessageA returning 0 shows the callback's result is not passed
  // back.
  return 99;
}

TEST_F(WindowProcedure, CallbacksRunOnlyWithTheMenuFlag) {
  g_calls.clear();
  CREATEMOUSEMENU = [] { g_calls.push_back("menu"); };
  GETINPUTCOMMAND = record_command;
  EXPECT_EQ(SendMessageA(HWINDOW, WM_COMMAND, 7, 8), 0);
  send(WM_RBUTTONDOWN, MK_RBUTTON, at(5, 5));
  send(WM_RBUTTONUP, 0, at(5, 5));
  EXPECT_TRUE(g_calls.empty());

  // With the flag set, WM_COMMAND reaches the callback with its four values, and one right-button
  // press and release asks for the menu once.
  SHOWMENUBAR = true;
  EXPECT_EQ(SendMessageA(HWINDOW, WM_COMMAND, 7, 8), 0) << "the callback's result is dropped";
  send(WM_RBUTTONDOWN, MK_RBUTTON, at(5, 5));
  send(WM_RBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"command 1 273 7 8", "menu"}));

  CREATEMOUSEMENU = nullptr;  // an unassigned callback is skipped
  // An lParam of −1 is the position used for a menu asked for from the keyboard. With no callback
  // assigned, this must simply return.
  send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HWINDOW), -1);
}

TEST_F(WindowProcedure, PumpTakesAtMostOneMessageAndNeverWaits) {
  // A thousand pumps on an empty queue all return, so SETGLMSG does not wait for a message.
  for (int i = 0; i < 1000; ++i) SETGLMSG();  // an empty queue returns at once
  MSPEED = 2;
  // Three keys are marked down and three releases are queued. Each pump releases exactly the next
  // key and leaves the later ones down.
  for (int i = 0; i < 3; ++i) SETKEY['A' + i] = -1;
  for (int i = 0; i < 3; ++i) PostMessageA(HWINDOW, WM_KEYUP, static_cast<WPARAM>('A' + i), 0);
  for (int i = 0; i < 3; ++i) {
    SETGLMSG();
    EXPECT_EQ(SETKEY['A' + i], 0);
    if (i < 2) {
      EXPECT_EQ(SETKEY['A' + i + 1], -1) << "one message per pass";
    }
  }
  // A queued drag: the two moves after the press coalesce into the latest.
  platform::testing::inject_input(MSG{HWINDOW, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10), 0, {}});
  platform::testing::inject_input(MSG{HWINDOW, WM_MOUSEMOVE, MK_LBUTTON, at(10, 15), 0, {}});
  platform::testing::inject_input(MSG{HWINDOW, WM_MOUSEMOVE, MK_LBUTTON, at(10, 20), 0, {}});
  // The first pump takes only the press, so XROT stays 0. The second takes the moves merged into
  // (10, 20): 10 pixels at speed 2 gives 10, not the 5 that (10, 15) would give. MSG_ keeps the
  // last message taken.
  SETGLMSG();
  EXPECT_TRUE(LEFTMOUSEDOWN);
  EXPECT_EQ(XROT, 0.0f);
  SETGLMSG();
  EXPECT_FLOAT_EQ(XROT, 10.0f);
  EXPECT_EQ(MSG_.message, static_cast<UINT>(WM_MOUSEMOVE));
}

TEST_F(WindowProcedure, PumpTakesQuitOffAndDispatchesNothing) {
  PostQuitMessage(0);
  // The quit message is taken off the queue and left in MSG_, and the queue is empty afterwards.
  SETGLMSG();
  EXPECT_EQ(MSG_.message, static_cast<UINT>(WM_QUIT));
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowProcedure, TranslatedKeysQueueTheirCharacterNext) {
  platform::testing::inject_input(MSG{HWINDOW, WM_KEYDOWN, 'B', 0x00300001, 0, {}});
  // The first pump translates the key-down, which queues its WM_CHAR, a lowercase 'b'. The second
  // pump takes that character.
  SETGLMSG();
  SETGLMSG();
  EXPECT_EQ(MSG_.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(MSG_.wParam, static_cast<WPARAM>('b'));
}

}  // namespace
