// The image button on the headless display: where it lands and how large it
// is, its state machine as a table of message sequences (state, capture,
// repaints and the clicks its parent receives), its properties and objects
// gone with it, and what it does without its pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "sorvel/sorvel.h"
#include "sorvel/window/window_internal.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/test_files.h"

namespace {

// The button pictures' key, written 0x00RRGGBB like the pixels; magenta reads the same either way.
constexpr DWORD kKey = 0xFF00FF;
// Passed as the button's menu handle. The parent's WM_COMMAND wparam must equal it.
constexpr int kId = 42;
constexpr DWORD kCaptioned = 0x96CA0000;  // the library's window: client at (3, 19)

// What the parent's procedure saw of each click: the command and the
// button's state as the command arrived.
struct Click {
  WPARAM wparam;
  LPARAM lparam;
  std::uintptr_t button_state;
};
// Global because parent_proc is a plain window procedure; cleared in SetUp.
std::vector<Click> g_clicks;
// The most recently made button, whose state parent_proc records with each click.
HWND g_button = nullptr;

// The state is held in the HOVERMODE property as a pointer-sized number. The tables expect 1 at
// rest and after leaving, 2 after a move inside the shape, and 3 while pressed.
std::uintptr_t state_of(HWND button) { return reinterpret_cast<std::uintptr_t>(GetPropA(button, HOVERMODE)); }

// Records each WM_COMMAND, together with the button's state as the command arrives; every message
// goes on to the default procedure.
LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_clicks.push_back({wparam, lparam, state_of(g_button)});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// 20 x 10: a magenta hole at columns 8 to 11 of rows 3 to 6, magenta corners.
std::vector<std::vector<DWORD>> normal_picture() {
  std::vector<std::vector<DWORD>> rows(10, std::vector<DWORD>(20, 0x2060A0));
  for (int y = 3; y < 7; ++y) {
    for (int x = 8; x < 12; ++x) rows[y][x] = kKey;
  }
  // Magenta corners, so the shape's four corner pixels are left out as well as the hole.
  rows[0][0] = rows[0][19] = rows[9][0] = rows[9][19] = kKey;
  return rows;
}

// A one-colour 20 x 10 picture, the same size as the normal one.
std::vector<std::vector<DWORD>> solid(DWORD colour) {
  return std::vector<std::vector<DWORD>>(10, std::vector<DWORD>(20, colour));
}

// SetUp registers the library's classes and a parent class, writes the normal, hover and pressed
// pictures under one prefix, sets BMPTYPE to that prefix, and makes a captioned parent at (100,
// 50). TearDown clears BMPTYPE.
class ImageButton : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
    ASSERT_TRUE(WINDOWREGISTER());
    WNDCLASSA wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "ButtonParent";
    RegisterClassA(&wc);
    dir_.write("btnN.BMP", sorvel::testing::rgb24_bmp(normal_picture()));
    dir_.write("btnH.BMP", sorvel::testing::rgb24_bmp(solid(0x00C000)));
    dir_.write("btnP.BMP", sorvel::testing::rgb24_bmp(solid(0xC00000)));
    BMPTYPE = (dir_.path() / "btn").string();
    parent = make_parent(kCaptioned);
    g_clicks.clear();
  }
  void TearDown() override { BMPTYPE.clear(); }

  HWND make_parent(DWORD style) {
    return CreateWindowExA(0, "ButtonParent", "", style, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  HWND make_button(HWND owner, int x = 10, int y = 20) {
    // Made at 99 x 77. The tests expect the button to take its normal picture's 20 x 10 size
    // whenever that picture loads.
    g_button = CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, 99, 77, owner,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), GetModuleHandleA(nullptr), nullptr);
    return g_button;
  }
  // The button's outer rectangle in its parent's client coordinates.
  static RECT place_of(HWND button) {
    RECT r;
    GetWindowRect(button, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(button), &corner);
    return {corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
  }
  // Runs the queue: posted clicks reach the parent.
  static void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  sorvel::testing::TempDir dir_;
  HWND parent = nullptr;
};

// The button class has style 0, so it gets no double-click messages, and a null brush. A second
// WINDOWREGISTER returns false and leaves the class as it was.
TEST_F(ImageButton, TheClassIsRegisteredWithTheLibrarysWindowClass) {
  WNDCLASSEXA info{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, SZHOVERCLASS, &info));
  EXPECT_EQ(info.style, 0u) << "no double clicks";
  EXPECT_EQ(info.hbrBackground, GetStockObject(NULL_BRUSH));
  EXPECT_EQ(WINDOWCLASSEX.lpszClassName, std::string("IMAGEBUTTON"));
  EXPECT_TRUE(WINDOWREGISTER() == false) << "GLWindow is there already: the result is its own";
  EXPECT_TRUE(GetClassInfoExA(nullptr, SZHOVERCLASS, &info)) << "a second registration changed nothing";
}

// Made at (10, 20) at 99 x 77, the button becomes 20 x 10, starts in state 1 with all four
// properties set, and its region leaves out the hole and the corners. Under a frameless parent it
// lands at (7, 1), which shows the (3, 19) allowance is taken off whatever the parent's frame.
TEST_F(ImageButton, ItTakesTheNormalPicturesSizeAndShapeWhereItWasMade) {
  const HWND button = make_button(parent);
  ASSERT_NE(button, nullptr);
  const RECT place = place_of(button);
  EXPECT_EQ(place.left, 10) << "a parent whose client lies at (3, 19) keeps the button where it was made";
  EXPECT_EQ(place.top, 20);
  EXPECT_EQ(place.right - place.left, 20);
  EXPECT_EQ(place.bottom - place.top, 10);
  EXPECT_EQ(state_of(button), 1u);
  for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP, BUTTONRGN})
    EXPECT_NE(GetPropA(button, name), nullptr) << name;
  const auto region = static_cast<HRGN>(GetPropA(button, BUTTONRGN));
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  EXPECT_FALSE(PtInRegion(region, 9, 4)) << "the hole";
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "a corner";

  // A frameless parent: the allowance moves the button by it.
  const HWND bare = make_parent(WS_POPUP | WS_VISIBLE);
  const RECT moved = place_of(make_button(bare));
  EXPECT_EQ(moved.left, 10 - 3);
  EXPECT_EQ(moved.top, 20 - 19);
}

// One message to the button and what follows it.
struct Step {
  UINT message;
  // The wparam key flags sent with the message.
  WPARAM keys;
  // x and y are client coordinates, packed into lparam as signed shorts.
  int x;
  int y;
  std::uintptr_t state;  // after the step
  // Whether the button holds the mouse capture after the step.
  bool captured;
  bool repainted;  // the whole button marked for painting
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
  // How many WM_COMMANDs the parent must receive once the queue is pumped.
  std::size_t clicks;
};

constexpr int kInX = 4, kInY = 4;      // inside the shape
constexpr int kHoleX = 9, kHoleY = 4;  // in the hole
constexpr int kOutX = 60, kOutY = 40;  // beyond the button, as a capture reports it

class StateMachine : public ImageButton, public ::testing::WithParamInterface<Sequence> {};

// The button is validated before each step, so an update rectangle can only come from that step.
// Clicks are counted only after pump(); an empty list before it shows they were posted.
TEST_P(StateMachine, StatesCaptureRepaintsAndClicksFollowTheMouse) {
  const HWND button = make_button(parent);
  ASSERT_NE(button, nullptr);
  ValidateRect(button, nullptr);
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    // The cast to short then WORD keeps negative x, such as -3, as 0xFFFD in the low word.
    SendMessageA(
        button, step.message, step.keys,
        MAKELPARAM(static_cast<WORD>(static_cast<short>(step.x)), static_cast<WORD>(static_cast<short>(step.y))));
    EXPECT_EQ(state_of(button), step.state);
    EXPECT_EQ(GetCapture() == button, step.captured);
    RECT update;
    EXPECT_EQ(GetUpdateRect(button, &update, FALSE) != FALSE, step.repainted);
    if (step.repainted) {
      const RECT whole{0, 0, 20, 10};
      EXPECT_TRUE(EqualRect(&update, &whole)) << "the whole button";
    }
    ValidateRect(button, nullptr);
  }
  EXPECT_TRUE(g_clicks.empty()) << "posted, not sent";
  pump();
  ASSERT_EQ(g_clicks.size(), GetParam().clicks);
  for (const Click& click : g_clicks) {
    EXPECT_EQ(click.wparam, static_cast<WPARAM>(kId)) << "the control identifier, notification 0";
    EXPECT_EQ(click.lparam, 0);
    // Every click must see the final state, 1 in these sequences: the button is back at rest
    // before the posted command is dispatched.
    EXPECT_EQ(click.button_state, GetParam().steps.back().state) << "the click follows the button's return to normal";
  }
}

// A move inside hovers, captures and repaints once; further moves inside repaint nothing. A move
// outside releases capture and repaints, even when repeated. Down then up inside clicks once;
// releasing outside does not. Moving out while pressed drops to state 1, and moving back restores
// state 3. Entering with the right button held counts as pressed. Two down-up pairs give two
// clicks. The hole counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Sequences, StateMachine,
    ::testing::Values(
        Sequence{"hover_and_leave",
                 {{WM_MOUSEMOVE, 0, kInX, kInY, 2, true, true},
                  {WM_MOUSEMOVE, 0, kInX + 1, kInY, 2, true, false},
                  {WM_MOUSEMOVE, 0, kOutX, kOutY, 1, false, true},
                  {WM_MOUSEMOVE, 0, kOutX, kOutY, 1, false, true}},
                 0},
        Sequence{"click",
                 {{WM_MOUSEMOVE, 0, kInX, kInY, 2, true, true},
                  {WM_LBUTTONDOWN, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_MOUSEMOVE, MK_LBUTTON, kInX + 2, kInY, 3, true, false},
                  {WM_LBUTTONUP, 0, kInX, kInY, 1, false, true},
                  {WM_MOUSEMOVE, 0, kInX, kInY, 2, true, true}},
                 1},
        Sequence{"pressed_then_released_outside",
                 {{WM_LBUTTONDOWN, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_MOUSEMOVE, MK_LBUTTON, kOutX, kOutY, 1, false, true},
                  {WM_LBUTTONUP, 0, kOutX, kOutY, 1, false, true}},
                 0},
        Sequence{"pressed_out_and_back_in",
                 {{WM_LBUTTONDOWN, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_MOUSEMOVE, MK_LBUTTON, kOutX, kOutY, 1, false, true},
                  {WM_MOUSEMOVE, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_LBUTTONUP, 0, kInX, kInY, 1, false, true}},
                 1},
        Sequence{"entered_with_the_right_button_held",
                 {{WM_MOUSEMOVE, MK_RBUTTON, kInX, kInY, 3, true, true}, {WM_LBUTTONUP, 0, kInX, kInY, 1, false, true}},
                 1},
        Sequence{"double_click",
                 {{WM_LBUTTONDOWN, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_LBUTTONUP, 0, kInX, kInY, 1, false, true},
                  {WM_LBUTTONDOWN, MK_LBUTTON, kInX, kInY, 3, true, true},
                  {WM_LBUTTONUP, 0, kInX, kInY, 1, false, true}},
                 2},
        Sequence{"the_hole_is_outside",
                 {{WM_MOUSEMOVE, 0, kInX, kInY, 2, true, true}, {WM_MOUSEMOVE, 0, kHoleX, kHoleY, 1, false, true}},
                 0},
        // Left of the button while captured: unsigned, far to the right.
        Sequence{"left_of_the_button_while_captured",
                 {{WM_MOUSEMOVE, 0, kInX, kInY, 2, true, true}, {WM_MOUSEMOVE, 0, -3, kInY, 1, false, true}},
                 0}),
    [](const ::testing::TestParamInfo<Sequence>& case_info) { return std::string(case_info.param.name); });

// A first button is made and destroyed before the baseline, so objects made once count in it. The
// 1000 buttons after it must leave the count unchanged. The first of them gets WM_DESTROY
// directly, to show all five properties are removed before DestroyWindow.
TEST_F(ImageButton, DestroyingItRemovesItsPropertiesAndEveryObjectItMade) {
  const HWND first = make_button(parent);
  DestroyWindow(first);
  const std::size_t objects = platform::testing::live_objects();
  for (int i = 0; i < 1000; ++i) {
    const HWND button = make_button(parent);
    ASSERT_NE(button, nullptr);
    if (i == 0) {
      SendMessageA(button, WM_DESTROY, 0, 0);
      for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP, BUTTONRGN, HOVERMODE}) {
        EXPECT_EQ(GetPropA(button, name), nullptr) << name;
      }
    }
    DestroyWindow(button);
  }
  EXPECT_EQ(platform::testing::live_objects(), objects) << "DCs, pictures, palettes, regions";
}

// With a prefix that names no files, the button keeps its 99 x 77 size and has no region, so a
// move inside does not hover. A press and release still post one click.
TEST_F(ImageButton, WithoutItsNormalPictureItKeepsItsSizeAndStillClicks) {
  BMPTYPE = (dir_.path() / "none").string();
  const HWND button = make_button(parent);
  ASSERT_NE(button, nullptr);
  const RECT place = place_of(button);
  EXPECT_EQ(place.right - place.left, 99) << "the size it was made with";
  EXPECT_EQ(place.bottom - place.top, 77);
  EXPECT_EQ(GetPropA(button, BUTTONRGN), nullptr);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(kInX, kInY));
  EXPECT_EQ(state_of(button), 1u) << "no hover without a shape";
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kInX, kInY));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(kInX, kInY));
  pump();
  EXPECT_EQ(g_clicks.size(), 1u);
  // Nothing to show: the paint is done all the same, not asked for again.
  InvalidateRect(button, nullptr, FALSE);
  SendMessageA(button, WM_PAINT, 0, 0);
  EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE));
  DestroyWindow(button);
}

// Two buttons from one prefix hold separate DCs for each picture but identical pixels. The hover
// DC shows the solid 0x00C000 picture, which reads back as RGB(0, 0xC0, 0).
TEST_F(ImageButton, ButtonsOfOnePrefixShowTheSamePictures) {
  const HWND a = make_button(parent, 10, 20);
  const HWND b = make_button(parent, 50, 20);
  for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP}) {
    const auto dc_a = static_cast<HDC>(GetPropA(a, name));
    const auto dc_b = static_cast<HDC>(GetPropA(b, name));
    ASSERT_NE(dc_a, dc_b);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(dc_a, x, y), GetPixel(dc_b, x, y)) << name;
    }
  }
  EXPECT_EQ(GetPixel(static_cast<HDC>(GetPropA(a, HOVERBMP)), 3, 3), RGB(0x00, 0xC0, 0x00));
}

}  // namespace
