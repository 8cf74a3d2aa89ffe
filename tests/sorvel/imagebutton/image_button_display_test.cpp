// Image buttons on the library's GL window, on a real X server, run through
// the frame loop with real input from XTest: the screen shows the normal
// picture, the hover picture once the pointer moves into the shape and the
// pressed picture while the button is held; the release reaches the program
// once through GETINPUTCOMMAND; a press in a magenta hole goes to the GL
// window under it; two buttons of one prefix look alike. Also run with a
// window manager framing the GL window (SORVEL_DESKTOP=openbox).
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/x11/x11_testing.h"
#include "sorvel/sorvel.h"
#include "tests/sorvel/window/frame_loop.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_files.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::Command;
using sorvel::testing::frames_until;
using sorvel::testing::frames_until_idle;
using sorvel::testing::Pixels;
using Rows = std::vector<std::vector<DWORD>>;

constexpr DWORD kKey = 0xFF00FF;
constexpr std::uint32_t kClearColour = 0x336699;  // OPENGL_INIT's (0.2, 0.4, 0.6)
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr RECT kHole{15, 11, 25, 19};  // in the picture
constexpr POINT kInside{6, 15};
constexpr int kFirstId = 7;
constexpr int kSecondId = 8;

// A 40 x 30 picture of the button: magenta corners and a hole in the middle,
// every other pixel of its own colour from `base`.
Rows picture(DWORD base) {
  Rows rows(kHeight, std::vector<DWORD>(kWidth));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool corner = (x < 3 || x >= kWidth - 3) && (y < 3 || y >= kHeight - 3);
      const bool hole = x >= kHole.left && x < kHole.right && y >= kHole.top && y < kHole.bottom;
      rows[y][x] = corner || hole ? kKey : base + static_cast<DWORD>(x * 4) * 0x100 + static_cast<DWORD>(y * 3);
    }
  }
  return rows;
}
const Rows kNormal = picture(0x402000);
const Rows kHover = picture(0xC08000);
const Rows kPressed = picture(0x200040);

std::uintptr_t state_of(HWND button) { return reinterpret_cast<std::uintptr_t>(GetPropA(button, HOVERMODE)); }

class ButtonsOnTheGlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<sorvel::testing::TempDir>();
    folder_->write("buttonN.BMP", sorvel::testing::rgb24_bmp(kNormal));
    folder_->write("buttonH.BMP", sorvel::testing::rgb24_bmp(kHover));
    folder_->write("buttonP.BMP", sorvel::testing::rgb24_bmp(kPressed));
    SHOWMENUBAR = true;
    GETINPUTCOMMAND = sorvel::testing::record_command;
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    CREATEOGLWINDOW("Bottoni", 640, 480, 32, false);
    OPENGL_INIT(100.0, 0.0, 0.2, 0.4, 0.6);
    BMPTYPE = (folder_->path() / "button").string();
    first_ = make_button(kFirstId, 100, 120);
    second_ = make_button(kSecondId, 200, 120);
  }
  static void TearDownTestSuite() {
    DestroyWindow(first_);
    DestroyWindow(second_);
    DELETEOGLWINDOW();
    folder_.reset();
  }

  static HWND make_button(int id, int x, int y) {
    return CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, 0, 0, HWINDOW,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  }

  // The pointer over the GL window away from the buttons, both buttons
  // back to normal and showing it.
  void SetUp() override {
    ASSERT_NE(first_, nullptr);
    ASSERT_NE(second_, nullptr);
    const Window window = probe.wait_for_top_level("Bottoni", false);
    ASSERT_NE(window, 0u);
    if (const char* desktop = std::getenv("SORVEL_DESKTOP"); desktop != nullptr && desktop == std::string("openbox")) {
      ASSERT_NE(probe.frame_of(window), window) << "the manager frames the window";
    }
    const POINT gl = probe.screen_position(native(HWINDOW));
    probe.move_pointer(gl.x + 30, gl.y + 60);
    ASSERT_TRUE(frames_until([&] {
      return state_of(first_) == 1 && state_of(second_) == 1 && shows(first_, kNormal) && shows(second_, kNormal);
    })) << "both buttons show their normal picture";
    frames_until_idle();
    commands_.clear();
  }

  static Window native(HWND hwnd) { return static_cast<Window>(platform::core::desktop().window(hwnd)->native); }

  // Where the X server shows a button.
  RECT on_screen(HWND button) {
    const Window x = native(button);
    const POINT at = probe.screen_position(x);
    const sorvel::testing::Geometry g = probe.geometry(x);
    return {at.x, at.y, at.x + g.width, at.y + g.height};
  }
  POINT screen_point(HWND button, POINT in_picture) {
    const RECT r = on_screen(button);
    return {r.left + in_picture.x, r.top + in_picture.y};
  }

  Pixels shown(HWND button) {
    XSync(platform::x11::testing::driver_display(), False);
    return sorvel::testing::grab(probe.display(), probe.root(), on_screen(button));
  }

  // Whether the screen shows `rows` where the button is, and the GL
  // picture in its cut-outs.
  bool shows(HWND button, const Rows& rows) {
    const Pixels p = shown(button);
    if (p.width != kWidth || p.height != kHeight) return false;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool cut = kNormal[y][x] == kKey;
        if (cut ? !sorvel::testing::near_colour(p.at(x, y), kClearColour) : p.at(x, y) != rows[y][x]) return false;
      }
    }
    return true;
  }

  sorvel::testing::Probe probe;
  std::vector<Command>& commands_ = sorvel::testing::recorded_commands();
  static inline std::unique_ptr<sorvel::testing::TempDir> folder_;
  static inline HWND first_ = nullptr;
  static inline HWND second_ = nullptr;
};

TEST_F(ButtonsOnTheGlWindow, HoverPressAndReleaseShowTheirPicturesAndTheClickArrivesOnce) {
  const POINT inside = screen_point(first_, kInside);
  probe.move_pointer(inside.x, inside.y);
  EXPECT_TRUE(frames_until([&] { return shows(first_, kHover); })) << "hover picture after a move into the shape";
  EXPECT_EQ(state_of(first_), 2u);

  probe.button(1, true);
  EXPECT_TRUE(frames_until([&] { return shows(first_, kPressed); })) << "pressed picture while held";
  frames_until_idle();
  EXPECT_TRUE(commands_.empty()) << "no click before the release";

  probe.button(1, false);
  EXPECT_TRUE(frames_until([&] { return !commands_.empty(); }));
  frames_until_idle();
  EXPECT_EQ(commands_, (std::vector<Command>{{HWINDOW, WM_COMMAND, kFirstId, 0}}));
  EXPECT_TRUE(frames_until([&] { return shows(first_, kNormal); })) << "normal again after the click";
  EXPECT_TRUE(shows(second_, kNormal)) << "the other button never changed";
}

TEST_F(ButtonsOnTheGlWindow, APressInAHoleGoesToTheGlWindowAndTheButtonPostsNothing) {
  const POINT hole{(kHole.left + kHole.right) / 2, (kHole.top + kHole.bottom) / 2};
  const POINT at = screen_point(first_, hole);
  // Where the hole lies in the GL window's client area, as its procedure reports presses.
  RECT button;
  GetWindowRect(first_, &button);
  POINT client{button.left + hole.x, button.top + hole.y};
  ScreenToClient(HWINDOW, &client);

  probe.move_pointer(at.x, at.y);
  probe.button(1, true);
  EXPECT_TRUE(frames_until([&] { return LEFTMOUSEDOWN && SETMX == client.x && SETMY == client.y; }))
      << "the GL window's procedure saw the press at (" << client.x << ", " << client.y << "), not (" << SETMX << ", "
      << SETMY << ")";
  probe.button(1, false);
  EXPECT_TRUE(frames_until([] { return !LEFTMOUSEDOWN; }));
  frames_until_idle();
  EXPECT_EQ(state_of(first_), 1u) << "the button never saw the mouse";
  EXPECT_TRUE(commands_.empty());
  EXPECT_TRUE(shows(first_, kNormal));
}

TEST_F(ButtonsOnTheGlWindow, AStateWithoutItsPictureShowsTheNormalOne) {
  folder_->write("loneN.BMP", sorvel::testing::rgb24_bmp(kNormal));  // no hover or pressed picture
  BMPTYPE = (folder_->path() / "lone").string();
  const HWND lone = make_button(kSecondId + 1, 300, 120);
  BMPTYPE = (folder_->path() / "button").string();
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(frames_until([&] { return shows(lone, kNormal); }));
  const POINT inside = screen_point(lone, kInside);
  probe.move_pointer(inside.x, inside.y);
  EXPECT_TRUE(frames_until([&] { return state_of(lone) == 2; })) << "hovered";
  frames_until_idle();
  EXPECT_TRUE(shows(lone, kNormal)) << "the normal picture, not an empty one";
  DestroyWindow(lone);
}

TEST_F(ButtonsOnTheGlWindow, TwoButtonsOfOnePrefixLookAlike) {
  const Pixels first = shown(first_);
  EXPECT_EQ(first.width, kWidth) << "the picture's size";
  EXPECT_EQ(first.height, kHeight);
  EXPECT_EQ(first, shown(second_));
}

}  // namespace
