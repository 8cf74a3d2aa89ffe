// What the driver paints, read back from the server: filled rectangles,
// Windows-1252 text through Xft, images blended through XRender, and the
// window's shape and icon.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <vector>

#include "platform/core/driver.h"
#include "platform/win32.h"
#include "platform/x11/x11_driver.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::Probe;
using sorvel::testing::pump_arrived;

// Passed to CreateWindowExA as the style of every captioned top-level window here; the
// window-manager tests call the same value the library's windowed style.
constexpr DWORD kCaptionStyle = 0x96CA0000;

// Each test gets a fresh 300 x 200 captioned window titled "paint". outer is the top-level X
// window found by that title, and client is its one viewable child, which the tests paint into and
// read pixels from, so every coordinate below is a client coordinate.
class X11Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = CreateWindowExA(0, sorvel::testing::logging_class(), "paint", kCaptionStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    outer = probe.wait_for_top_level("paint");
    ASSERT_NE(outer, 0u);
    pump_arrived();  // the first paint is done
    // Exactly one viewable child is required; with none or several the test stops here rather than
    // read pixels from the wrong window.
    const auto inside = probe.viewable_children(outer);
    ASSERT_EQ(inside.size(), 1u);
    client = inside[0];
  }
  // Destroys each test's window, so windows titled "paint" do not pile up across tests.
  void TearDown() override { DestroyWindow(hwnd); }

  Probe probe;
  HWND hwnd = nullptr;
  Window outer = 0;
  Window client = 0;
};

TEST_F(X11Paint, FillRectPaintsTheBrushColourInClientCoordinates) {
  const HDC hdc = GetDC(hwnd);
  const RECT area{10, 20, 30, 40};
  const HBRUSH brush = CreateSolidBrush(RGB(200, 50, 25));
  // RECT is right- and bottom-exclusive: {10, 20, 30, 40} covers columns 10 to 29 and rows 20 to
  // 39, which the checks below probe at both inside corners and just outside.
  FillRect(hdc, &area, brush);
  pump_arrived();
  // RGB(200, 50, 25) read back as 0xRRGGBB: 200 = 0xC8, 50 = 0x32, 25 = 0x19.
  EXPECT_EQ(probe.pixel(client, 10, 20), 0xC83219u);
  EXPECT_EQ(probe.pixel(client, 29, 39), 0xC83219u);
  EXPECT_EQ(probe.pixel(client, 30, 40), 0xF0F0F0u) << "right and bottom edges are outside";
  DeleteObject(brush);
  ReleaseDC(hwnd, hdc);
}

TEST_F(X11Paint, TextIsDrawnFromWindows1252AndClippedToItsRectangle) {
  const HDC hdc = GetDC(hwnd);
  RECT measured_e{0, 0, 0, 0};
  RECT measured_egrave{0, 0, 0, 0};
  // DT_CALCRECT only measures and draws nothing; from an empty rectangle, right ends at the
  // glyph's advance and bottom at the line height.
  DrawTextA(hdc, "e", 1, &measured_e, DT_CALCRECT | DT_SINGLELINE);
  DrawTextA(hdc, "\xE8", 1, &measured_egrave, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_GT(measured_e.right, 0);
  EXPECT_EQ(measured_egrave.right, measured_e.right) << "one glyph of the same advance, not an invalid byte";
  EXPECT_GT(measured_e.bottom, 10) << "a dialog-sized line";

  // The transparent background mode paints no box behind the glyphs, so only the glyphs change the
  // client's pixels.
  SetBkMode(hdc, TRANSPARENT);
  RECT e_box{20, 20, 60, 60};
  RECT egrave_box{80, 20, 120, 60};
  DrawTextA(hdc, "e", 1, &e_box, DT_SINGLELINE | DT_NOPREFIX);
  DrawTextA(hdc, "\xE8", 1, &egrave_box, DT_SINGLELINE | DT_NOPREFIX);
  // A box 4 pixels wide, columns 140 to 143, far narrower than four W, so the text must be cut at
  // column 144.
  RECT clipped{140, 20, 144, 60};
  DrawTextA(hdc, "WWWW", 4, &clipped, DT_SINGLELINE | DT_NOPREFIX);
  pump_arrived();
  const int e_top = probe.first_inked_row(client, 20, 20, 40, 40);
  const int egrave_top = probe.first_inked_row(client, 80, 20, 40, 40);
  ASSERT_GE(e_top, 0);
  ASSERT_GE(egrave_top, 0);
  // Both boxes start at row 20, so a smaller first inked row means ink higher up.
  EXPECT_LT(egrave_top, e_top) << "the grave accent rises above the e";
  EXPECT_GE(probe.first_inked_row(client, 140, 20, 4, 40), 0);
  // The 40 columns from 144 on cover where the rest of WWWW would fall.
  EXPECT_EQ(probe.first_inked_row(client, 144, 20, 40, 40), -1) << "nothing past the clip";
  ReleaseDC(hwnd, hdc);
}

TEST_F(X11Paint, WindowRegionBecomesTheBoundingShapeAndGoesAgain) {
  // The region counts from the window's own corner and becomes the bounding shape of the top-level
  // X window outer, not of client.
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 50, 40), TRUE);
  pump_arrived();
  int count = 0;
  int ordering = 0;
  // XShapeGetRectangles allocates the array that XFree releases; a count of 1 means the region
  // came across as a single rectangle.
  XRectangle* rects = XShapeGetRectangles(probe.display(), outer, ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_EQ(rects[0].width, 50);
  EXPECT_EQ(rects[0].height, 40);
  XFree(rects);
  // A null region removes the shape, after which the server reports the window's whole rectangle,
  // 300 wide as created.
  SetWindowRgn(hwnd, nullptr, TRUE);
  pump_arrived();
  rects = XShapeGetRectangles(probe.display(), outer, ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].width, 300) << "the whole window again";
  XFree(rects);
}

TEST_F(X11Paint, ClassIconBecomesTheWindowManagersIcon) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  // The stock application icon gives the class an icon without loading any resource.
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.lpszClassName = "WithIcon";
  ASSERT_NE(RegisterClassA(&wc), 0);
  const HWND with_icon = CreateWindowExA(0, "WithIcon", "icon", kCaptionStyle, 0, 0, 100, 100, nullptr, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
  const Window window = probe.wait_for_top_level("icon");
  ASSERT_NE(window, 0u);
  // _NET_WM_ICON holds width and height followed by width × height ARGB pixels, one per long, so a
  // single 32 x 32 icon gives 2 + 1024 = 1026 values.
  const std::vector<long> icon = probe.long_property(window, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 32u * 32u);
  EXPECT_EQ(icon[0], 32);
  EXPECT_EQ(icon[1], 32);
  // At least one pixel has 0xFF in its top byte, its alpha, so the icon is not fully transparent.
  EXPECT_TRUE(std::any_of(icon.begin() + 2, icon.end(), [](long pixel) { return (pixel >> 24 & 0xFF) == 0xFF; }));
  DestroyWindow(with_icon);
}

// The driver's own primitives, on a second driver of the process: a
// frameless window of that size at the origin, shown.
platform::NativeId shown_window(platform::DisplayDriver& driver, LONG width, LONG height) {
  platform::NativeWindowSpec request;
  // Equal window and client rectangles leave the window without a frame, with its client area at
  // the origin.
  request.window_rect = {0, 0, width, height};
  request.client_rect = request.window_rect;
  const platform::NativeId window = driver.create_window(request);
  // A failed create returns 0, which is passed on for the caller's assertion.
  if (window != 0) driver.show_window(window, true);
  return window;
}

TEST(X11Driver, ImagesBlendOverWhatIsThereOrReplaceIt) {
  const std::unique_ptr<platform::DisplayDriver> driver = platform::make_x11_driver();
  ASSERT_NE(driver, nullptr);
  const platform::NativeId window = shown_window(*driver, 40, 20);
  ASSERT_NE(window, 0u);
  driver->fill_rect(window, {0, 0, 40, 20}, RGB(255, 255, 255));
  // 0x80FF0000 is ARGB: red at alpha 0x80, about half opaque.
  const std::vector<std::uint32_t> half_red(10 * 10, 0x80FF0000u);
  // true blends the block over the white at columns 0 to 9; false, at columns 20 to 29, replaces
  // the pixels without applying alpha.
  driver->put_image(window, 0, 0, 10, 10, half_red.data(), 10, true);
  driver->put_image(window, 20, 0, 10, 10, half_red.data(), 10, false);
  driver->cursor_position();  // a round trip: the server has drawn it all

  Probe probe;
  Window client = 0;
  // The probe's own connection may see the driver's client child later than the driver made it, so
  // it polls until one is viewable.
  sorvel::testing::eventually([&] {
    const auto inside = probe.viewable_children(window);
    if (!inside.empty()) client = inside[0];
    return client != 0;
  });
  ASSERT_NE(client, 0u);
  XSync(probe.display(), False);
  // Blending alpha 128/255 ≈ 0.5 of red over white keeps red at 255 and leaves green and blue at
  // 255 × (1 − 0.5) ≈ 127, hence the tolerance of 2.
  const unsigned long blended = probe.pixel(client, 5, 5);
  EXPECT_EQ(blended >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<double>((blended >> 8) & 0xFF), 127.0, 2.0);
  EXPECT_NEAR(static_cast<double>(blended & 0xFF), 127.0, 2.0);
  EXPECT_EQ(probe.pixel(client, 25, 5), 0xFF0000u) << "copied opaque";
  // Column 35 lies past both images, so it keeps the white fill.
  EXPECT_EQ(probe.pixel(client, 35, 5), 0xFFFFFFu);
  driver->destroy_window(window);
}

TEST(X11Driver, ImageCursorsShowWithTheirSizeHotspotAndFrames) {
  const std::unique_ptr<platform::DisplayDriver> driver = platform::make_x11_driver();
  ASSERT_NE(driver, nullptr);
  const platform::NativeId window = shown_window(*driver, 64, 64);
  ASSERT_NE(window, 0u);
  platform::CursorImage image;
  // Two opaque frames that differ only in colour, red then blue, each 24 x 16 with the hotspot at
  // (5, 7) and 50 ms apiece.
  for (std::uint32_t colour : {0xFFFF0000u, 0xFF0000FFu}) {
    platform::CursorFrame frame;
    frame.width = 24;
    frame.height = 16;
    frame.hotspot_x = 5;
    frame.hotspot_y = 7;
    frame.delay_ms = 50;
    frame.pixels.assign(24 * 16, colour);
    image.frames.push_back(frame);
  }
  platform::CursorFrame broken;  // no pixels: left out, not read
  broken.width = broken.height = 8;
  image.frames.push_back(broken);
  // With the frameless entry left out, the cursor animates between the two coloured frames.
  const platform::NativeId cursor = driver->create_cursor(image);
  ASSERT_NE(cursor, 0u);
  driver->set_window_cursor(window, cursor);
  // The pointer is put inside the 64 x 64 window so that the server shows this window's cursor;
  // cursor_position then serves as a round trip.
  driver->set_cursor_position({30, 30});
  driver->cursor_position();

  Probe probe;
  ASSERT_TRUE(probe.wait_viewable(window, false));
  std::vector<unsigned long> colours_seen;
  sorvel::testing::eventually([&] {
    XFixesCursorImage* shown = XFixesGetCursorImage(probe.display());
    if (shown == nullptr) return true;  // the expectation below says what was missing
    if (shown->width > 1) {  // an animation shows an empty image until its first tick
      EXPECT_EQ(shown->width, 24);
      EXPECT_EQ(shown->height, 16);
      EXPECT_EQ(shown->xhot, 5);
      EXPECT_EQ(shown->yhot, 7);
      // XFixes hands pixels over as unsigned long, which can be wider than 32 bits; the mask keeps
      // the 32-bit ARGB value.
      const unsigned long colour = shown->pixels[0] & 0xFFFFFFFF;
      if (std::find(colours_seen.begin(), colours_seen.end(), colour) == colours_seen.end()) {
        colours_seen.push_back(colour);
      }
    }
    XFree(shown);
    // Polling goes on until both frame colours have been caught at least once.
    return colours_seen.size() >= 2;
  });
  EXPECT_EQ(colours_seen.size(), 2u) << "both frames of the animation show";
  EXPECT_EQ(driver->create_cursor(platform::CursorImage{}), 0u) << "no frames, no cursor";
  driver->destroy_window(window);
  driver->destroy_cursor(cursor);
}

}  // namespace
