// The examples as programs: each draws its first frames, the lit box turns
// under a left drag and shows its two status-bar parts, and Escape ends
// each with exit status 0 and no box shown.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/demo_process.h"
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

  x_.drag(1, 400, 300, 460, 300);
  EXPECT_TRUE(eventually([&] { return middle(client_area(window)) != box; })) << "a left drag turns the box";
  end_with_escape(program);
}

}  // namespace
