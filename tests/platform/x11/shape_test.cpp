// A child window given a region on the X server: the parent shows through
// its holes, real clicks in a hole reach the parent, a new region replaces
// the old one, and a region given before the window shows is its shape from
// the start.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <X11/extensions/shape.h>

#include <vector>

#include "platform/win32.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::Probe;
using sorvel::testing::pump_arrived;

constexpr COLORREF kParentColour = RGB(200, 0, 0);
constexpr COLORREF kChildColour = RGB(0, 160, 0);
constexpr std::uint32_t kParentPixel = 0xC80000;
constexpr std::uint32_t kChildPixel = 0x00A000;

std::vector<HWND> g_pressed;  // the windows that took a left press

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) g_pressed.push_back(hwnd);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void register_class(const char* name, COLORREF colour) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = CreateSolidBrush(colour);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// A 100 x 100 square with a 40 x 40 hole in its middle.
HRGN ring() {
  const HRGN square = CreateRectRgn(0, 0, 100, 100);
  const HRGN hole = CreateRectRgn(30, 30, 70, 70);
  CombineRgn(square, square, hole, RGN_DIFF);
  DeleteObject(hole);
  return square;
}

class WindowShape : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Probe::ignore_errors();
    register_class("ShapeParent", kParentColour);
    register_class("ShapeChild", kChildColour);
  }

  void SetUp() override {
    g_pressed.clear();
    parent = CreateWindowExA(0, "ShapeParent", "shape parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(probe.wait_for_top_level("shape parent"), 0u);
  }
  void TearDown() override { DestroyWindow(parent); }

  HWND make_child(DWORD visible) {
    return CreateWindowExA(0, "ShapeChild", "", WS_CHILD | visible, 20, 20, 100, 100, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }

  // The colour on screen at a point of the child's rectangle, once both
  // windows have painted what the point should show.
  std::uint32_t shown_at(int x, int y, std::uint32_t expected) {
    std::uint32_t colour = 0;
    sorvel::testing::eventually([&] {
      pump_arrived();
      colour = static_cast<std::uint32_t>(probe.pixel(probe.root(), 20 + x, 20 + y));
      return colour == expected;
    });
    return colour;
  }

  // SetWindowRgn has waited for the server: the shape is there to read.
  std::vector<XRectangle> shape_of(HWND child, int kind) {
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(probe.display(), x_window_of(child), kind, &count, &ordering);
    std::vector<XRectangle> out(rects, rects + count);
    if (rects != nullptr) XFree(rects);
    return out;
  }

  // The X window of a child: the one child of the parent's client window.
  Window x_window_of(HWND) {
    const Window outer = probe.wait_for_top_level("shape parent");
    const auto client = probe.children(outer);
    if (client.empty()) return 0;
    const auto inside = probe.children(client.front());
    return inside.empty() ? 0 : inside.front();
  }

  Probe probe;
  HWND parent = nullptr;
};

TEST_F(WindowShape, TheParentShowsThroughAHoleAndTakesTheClicksThere) {
  const HWND child = make_child(WS_VISIBLE);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(SetWindowRgn(child, ring(), TRUE), 1);
  EXPECT_EQ(shown_at(10, 10, kChildPixel), kChildPixel) << "the ring";
  EXPECT_EQ(shown_at(50, 50, kParentPixel), kParentPixel) << "the hole";
  EXPECT_EQ(shape_of(child, ShapeInput).size(), shape_of(child, ShapeBounding).size()) << "input follows the shape";

  probe.move_pointer(20 + 50, 20 + 50);
  probe.click(1);
  probe.move_pointer(20 + 10, 20 + 10);
  probe.click(1);
  sorvel::testing::eventually([] {
    pump_arrived();
    return g_pressed.size() >= 2;
  });
  EXPECT_EQ(g_pressed, (std::vector<HWND>{parent, child})) << "the hole's click is the parent's";
}

TEST_F(WindowShape, ANewRegionReplacesTheOldShape) {
  const HWND child = make_child(WS_VISIBLE);
  ASSERT_EQ(SetWindowRgn(child, ring(), TRUE), 1);
  ASSERT_EQ(shown_at(50, 50, kParentPixel), kParentPixel);
  ASSERT_EQ(SetWindowRgn(child, CreateRectRgn(40, 40, 60, 60), TRUE), 1);
  EXPECT_EQ(shown_at(50, 50, kChildPixel), kChildPixel) << "the old hole is the new shape";
  EXPECT_EQ(shown_at(10, 10, kParentPixel), kParentPixel) << "the old ring is gone";
  const std::vector<XRectangle> shape = shape_of(child, ShapeBounding);
  ASSERT_EQ(shape.size(), 1u);
  EXPECT_EQ(shape[0].x, 40);
  EXPECT_EQ(shape[0].width, 20);
}

TEST_F(WindowShape, ARegionGivenBeforeTheWindowShowsIsItsShapeFromTheStart) {
  const HWND child = make_child(0);
  ASSERT_EQ(SetWindowRgn(child, ring(), FALSE), 1);
  EXPECT_EQ(shape_of(child, ShapeBounding).size(), 4u) << "above, beside and below the hole: before any map";
  ShowWindow(child, SW_SHOWNA);
  EXPECT_EQ(shown_at(50, 50, kParentPixel), kParentPixel);
  EXPECT_EQ(shown_at(10, 50, kChildPixel), kChildPixel);
}

}  // namespace
