// The examples as programs: each draws its first frames, the lit box turns
// under a left drag and shows its two status-bar parts, the image buttons
// show their pictures and each click changes the scene, and Escape ends
// each with exit status 0 and no box shown.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/demo_process.h"
#include "tests/support/bmp_pictures.h"
#include "tests/support/eventually.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_files.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::DemoProcess;
using sorvel::testing::eventually;
using sorvel::testing::Geometry;
using sorvel::testing::kPatience;
using sorvel::testing::near_colour;
using sorvel::testing::Pixels;
using sorvel::testing::Probe;

// The middle of a picture, where the lit box stands.
Pixels middle(const Pixels& shot) {
  return sorvel::testing::crop(shot,
                               RECT{shot.width * 3 / 8, shot.height * 3 / 8, shot.width * 5 / 8, shot.height * 5 / 8});
}

int count_near(const Pixels& shot, std::uint32_t colour) {
  int count = 0;
  for (std::uint32_t p : shot.rgb) count += near_colour(p, colour) ? 1 : 0;
  return count;
}

// Whether column `x` of the bottom `rows` rows of `shot` holds `colour`.
bool column_has(const Pixels& shot, int x, int rows, std::uint32_t colour) {
  for (int y = shot.height - rows; y < shot.height; ++y) {
    if (y >= 0 && shot.at(x, y) == colour) return true;
  }
  return false;
}

class Examples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Probe::ignore_errors(); }

  // The example's window, once it shows and has the keyboard; 0 if not.
  Window start(DemoProcess& program, const char* title) {
    EXPECT_TRUE(program.started());
    const Window window = x_.wait_for_top_level(title, false);
    EXPECT_NE(window, 0u) << title << " did not show";
    if (window == 0) return 0;
    EXPECT_TRUE(x_.wait_for_focus(window)) << title << " takes the keyboard";
    return window;
  }

  // What the client area of `window` shows now, status bar included.
  Pixels client_area(Window window) {
    const auto client = x_.children(window);
    if (client.size() != 1) return {};
    const Geometry g = x_.geometry(client.front());
    return sorvel::testing::grab(x_.display(), client.front(), RECT{0, 0, g.width, g.height});
  }

  void end_with_escape(DemoProcess& program) {
    EXPECT_TRUE(program.running());
    x_.tap(XK_Escape);
    EXPECT_EQ(program.wait(kPatience), 0);
    EXPECT_TRUE(program.box_log().empty()) << "no box: " << program.box_log().front();
  }

  Probe x_;
  sorvel::testing::TempDir folder_;
};

TEST_F(Examples, MinimalClearsItsPictureUntilEscape) {
  DemoProcess program(SORVEL_EXAMPLE_MINIMAL, folder_.path());
  const Window window = start(program, "Sorvel minimal");
  ASSERT_NE(window, 0u);
  Pixels shot;
  EXPECT_TRUE(eventually([&] {
    shot = client_area(window);
    return shot.width > 0 && count_near(shot, 0x333333) == shot.width * shot.height;
  })) << "the whole client area is the clear colour";
  end_with_escape(program);
}

TEST_F(Examples, LitBoxShowsItsTexturedBoxTurnsItAndHasTwoStatusParts) {
  std::filesystem::copy_file(std::filesystem::path(SORVEL_DEMO_FOLDER) / "stoneblocks.bmp",
                             folder_.path() / "stoneblocks.bmp");
  DemoProcess program(SORVEL_EXAMPLE_LIT_BOX, folder_.path());
  const Window window = start(program, "Sorvel lit box");
  ASSERT_NE(window, 0u);

  constexpr std::uint32_t kBackground = 0x262640;  // the clear colour (0.15, 0.15, 0.25)
  Pixels before;
  EXPECT_TRUE(eventually([&] {
    before = client_area(window);
    return before.width > 300 && near_colour(before.at(5, 5), kBackground) &&
           count_near(middle(before), kBackground) == 0;
  })) << "the box fills the middle of the picture";
  ASSERT_GT(before.width, 300);
  // A textured face has many shades; a grey, untextured one a few.
  const Pixels box = middle(before);
  int varied = 0;
  for (std::uint32_t p : box.rgb) varied += near_colour(p, box.rgb.front(), 12) ? 0 : 1;
  EXPECT_GT(varied, static_cast<int>(box.rgb.size()) / 4) << "the stone picture is on the box";

  // The status bar's parts: a separator at the first part's right edge
  // (260, drawn in its last two columns), none inside the first part.
  constexpr int kBarRows = 16;
  EXPECT_TRUE(column_has(before, 258, kBarRows, sorvel::testing::kShadow));
  EXPECT_TRUE(column_has(before, 259, kBarRows, sorvel::testing::kHighlight));
  EXPECT_FALSE(column_has(before, 130, kBarRows, sorvel::testing::kShadow));

  // A drag across the client area's middle, wherever the window was put.
  const POINT client = x_.screen_position(x_.children(window).front());
  x_.drag(1, client.x + 400, client.y + 280, client.x + 460, client.y + 280);
  EXPECT_TRUE(eventually([&] { return middle(client_area(window)) != box; })) << "a left drag turns the box";
  end_with_escape(program);
}

TEST_F(Examples, ImageButtonsShowTheirPicturesAndEachClickChangesTheScene) {
  DemoProcess program(SORVEL_EXAMPLE_IMAGE_BUTTONS, folder_.path());
  const Window window = start(program, "Sorvel image buttons");
  ASSERT_NE(window, 0u);
  // The buttons are the client area's child windows, left to right.
  std::vector<Window> buttons;
  EXPECT_TRUE(eventually([&] {
    const auto client = x_.children(window);
    buttons = client.size() == 1 ? x_.viewable_children(client.front()) : std::vector<Window>{};
    return buttons.size() == 3;
  })) << "three buttons";
  ASSERT_EQ(buttons.size(), 3u);
  std::sort(buttons.begin(), buttons.end(),
            [&](Window a, Window b) { return x_.screen_position(a).x < x_.screen_position(b).x; });
  auto shown = [&](Window button) {
    const POINT at = x_.screen_position(button);
    return sorvel::testing::grab(x_.display(), x_.root(), RECT{at.x, at.y, at.x + 64, at.y + 64});
  };

  const char* const names[] = {"round", "star", "ring"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const auto normal = sorvel::testing::load_picture(
        std::filesystem::path(SORVEL_EXAMPLE_IMAGE_BUTTONS).parent_path() / (std::string(names[i]) + "N.BMP"));
    ASSERT_TRUE(normal.has_value());
    // Its picture wherever the picture is not magenta.
    EXPECT_TRUE(eventually([&] {
      const Pixels p = shown(buttons[i]);
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const COLORREF c = normal->at(x, y);
          const std::uint32_t rgb = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
          if (rgb != 0xFF00FF && p.at(x, y) != rgb) return false;
        }
      }
      return true;
    })) << "the normal picture shows";

    // The colour, the shape, then the spin: each click shows another solid.
    const Pixels before = middle(client_area(window));
    const POINT at = x_.screen_position(buttons[i]);
    x_.move_pointer(at.x + 32, at.y + 8);
    x_.click(1);
    EXPECT_TRUE(eventually([&] { return middle(client_area(window)) != before; })) << "the click changed the scene";
  }
  end_with_escape(program);
}

}  // namespace
