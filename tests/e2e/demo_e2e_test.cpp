// The demo program end to end: the start-up question answered through the
// real dialog, the window as the X server shows it, real pointer drags, and
// the ways it ends. The same tests run on a bare X server, under a window
// manager and on XWayland (SORVEL_DESKTOP says which).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "tests/support/demo_process.h"
#include "tests/support/eventually.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_files.h"
#include "tests/support/x11_probe.h"
#include "tools/png_file.h"

namespace {

using sorvel::testing::DemoProcess;
using sorvel::testing::eventually;
using sorvel::testing::Geometry;
using sorvel::testing::Pixels;
using sorvel::testing::Probe;

constexpr const char* kTitle = "Gabbia creata con texture sprite";
constexpr std::uint32_t kSky = 0x659FD9;  // the clear colour (119/300, 187/300, 0.85)
constexpr int kBoxMargin = 12;            // the message box's margin around its icon and text

enum class Desktop { kBare, kOpenbox, kXwayland };

Desktop desktop() {
  const char* name = std::getenv("SORVEL_DESKTOP");
  const std::string given = name != nullptr ? name : "";
  if (given == "openbox") return Desktop::kOpenbox;
  if (given == "xwayland") return Desktop::kXwayland;
  return Desktop::kBare;
}

bool managed() { return desktop() != Desktop::kBare; }

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// Pixels in the middle of the picture where red leads blue: the fire.
int fire_pixels(const Pixels& shot) {
  int warm = 0;
  for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y) {
    for (int x = shot.width * 2 / 5; x < shot.width * 3 / 5; ++x) {
      const std::uint32_t p = shot.at(x, y);
      if (static_cast<int>(p >> 16) > static_cast<int>(p & 0xFF) + 60) ++warm;
    }
  }
  return warm;
}

// The left third of the picture: floor and cage, away from the fire, which
// changes every frame.
Pixels left_third(const Pixels& shot) {
  Pixels part;
  part.width = shot.width / 3;
  part.height = shot.height;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < part.width; ++x) part.rgb.push_back(shot.at(x, y));
  }
  return part;
}

class DemoEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Probe::ignore_errors(); }

  void SetUp() override {
    for (const char* name : {"stoneblocks.bmp", "fuoco8.bmp", "rete00_1.tga"}) {
      std::filesystem::copy_file(std::filesystem::path(SORVEL_DEMO_FOLDER) / name, folder_.path() / name);
    }
  }

  // A key for `window`. A compositor without a seat gives no X window the
  // keyboard: there the key is sent to the window itself.
  void press(Window window, KeySym key) {
    if (desktop() == Desktop::kXwayland) {
      x_.send_key(window, key);
      return;
    }
    EXPECT_TRUE(x_.wait_for_focus(window)) << "the window takes the keyboard";
    x_.tap(key);
  }

  // Waits for the start-up question and returns it.
  Window question(DemoProcess& demo) {
    EXPECT_TRUE(demo.started());
    const Window box = wait_for_window("Video!");
    EXPECT_NE(box, 0u) << "the start-up question did not show";
    const auto boxes = demo.box_log();
    EXPECT_FALSE(boxes.empty());
    if (!boxes.empty()) {
      EXPECT_EQ(boxes.front(), "box\t0x00000024\tVideo!\tSettare lo schermo intero?  ");
    }
    return box;
  }

  // Answers the start-up question with a key and returns the GL window.
  Window start(DemoProcess& demo, KeySym answer) {
    const Window box = question(demo);
    if (box == 0) return 0;
    press(box, answer);
    const Window window = wait_for_window(kTitle);
    EXPECT_NE(window, 0u) << "the GL window did not show";
    if (window != 0 && desktop() != Desktop::kXwayland) {
      EXPECT_TRUE(x_.wait_for_focus(window)) << "the GL window takes the keyboard after the question";
    }
    return window;
  }

  // The demo's windows are another process's: nothing here pumps our layer.
  Window wait_for_window(const char* title) { return x_.wait_for_top_level(title, false); }

  // What the client area of `window` shows now. The client window may have
  // been made again for the GL pixel format, so it is looked up each time.
  Pixels client_area(Window window) {
    const auto client = x_.children(window);
    if (client.size() != 1) return {};
    const Geometry g = x_.geometry(client.front());
    return sorvel::testing::grab(x_.display(), client.front(), RECT{0, 0, g.width, g.height});
  }

  // Waits for a frame of the scene: the sky's colour in the corner.
  bool scene_drawn(Window window) {
    return eventually([&] {
      const Pixels shot = client_area(window);
      return shot.width > 5 && near(shot.at(5, 5), kSky);
    });
  }

  // No window left on the screen: a manager keeps only specks of its own.
  bool screen_empty() {
    return eventually([&] {
      const Geometry s = x_.screen();
      for (Window w : x_.viewable_children(x_.root())) {
        const Geometry g = x_.geometry(w);
        const bool on_screen = g.x < s.width && g.y < s.height && g.x + g.width > 0 && g.y + g.height > 0;
        if (on_screen && g.width * g.height > 1) return false;
      }
      return true;
    });
  }

  Pixels screen() {
    const Geometry s = x_.screen();
    return sorvel::testing::grab(x_.display(), x_.root(), RECT{0, 0, s.width, s.height});
  }

  // A picture for the record, where SORVEL_SCREENSHOT_DIR names a folder:
  // the screen, or on XWayland (whose root shows nothing) the window in its
  // compositor's frame.
  void keep_screenshot(const char* name, Window window) {
    const char* folder = std::getenv("SORVEL_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    Pixels shot;
    if (desktop() == Desktop::kXwayland) {
      const Window frame = x_.frame_of(window);
      const Geometry g = x_.geometry(frame);
      shot = sorvel::testing::grab(x_.display(), frame, RECT{0, 0, g.width, g.height});
    } else {
      shot = screen();
    }
    ASSERT_GT(shot.width, 0) << "the screenshot " << name;
    std::vector<unsigned char> rgb;
    rgb.reserve(shot.rgb.size() * 3);
    for (std::uint32_t p : shot.rgb) {
      rgb.insert(rgb.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p)});
    }
    std::filesystem::create_directories(folder);
    const std::string path = (std::filesystem::path(folder) / (std::string(name) + ".png")).string();
    EXPECT_TRUE(sorvel::tools::write_rgb_png(path.c_str(), shot.width, shot.height, rgb.data())) << path;
  }

  Probe x_;
  sorvel::testing::TempDir folder_;
};

TEST_F(DemoEndToEnd, RunsOnTheDesktopItWasGiven) {
  const char* const manager[] = {"", "Openbox", "Weston WM"};  // by Desktop
  EXPECT_EQ(x_.manager_name(), manager[static_cast<int>(desktop())]);
}

TEST_F(DemoEndToEnd, StartUpQuestionIsAModalDialogWithOneCaption) {
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window box = question(demo);
  ASSERT_NE(box, 0u);
  EXPECT_TRUE(x_.lists(box, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
  const auto inside = x_.children(box);
  ASSERT_EQ(inside.size(), 1u);
  const Geometry outer = x_.geometry(box);
  const Geometry client = x_.geometry(inside.front());
  EXPECT_TRUE(eventually([&] {
    return x_.first_inked_row(inside.front(), 0, kBoxMargin, client.width, client.height - kBoxMargin) >= 0;
  })) << "the box paints its question";
  if (!managed()) {
    EXPECT_EQ(client.x, 3);
    EXPECT_EQ(client.y, 19);
    EXPECT_TRUE(eventually([&] { return x_.first_inked_row(box, 3, 3, outer.width - 6, 16) >= 0; }))
        << "our own strip carries the title";
  } else {
    // The manager's caption alone: our X window is the client area.
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(outer.width, client.width);
    EXPECT_EQ(outer.height, client.height);
    // Once painted, its top margin is the face colour: no title strip of ours.
    EXPECT_TRUE(eventually([&] { return x_.first_inked_row(box, 0, 0, outer.width, kBoxMargin) == -1; }));
    EXPECT_NE(x_.frame_of(box), box) << "the manager frames it";
  }
  if (desktop() == Desktop::kOpenbox) {
    EXPECT_TRUE(x_.lists(box, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(x_.lists(box, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    // Centred: the manager's frame where ours would have been, give or
    // take the difference between the two frames.
    const Geometry frame = x_.geometry(x_.frame_of(box));
    const Geometry screen = x_.screen();
    EXPECT_NEAR(frame.x + frame.width / 2, screen.width / 2, 4);
    EXPECT_NEAR(frame.y + frame.height / 2, screen.height / 2, 4);
  }
  keep_screenshot("question", box);
  press(box, XK_n);
  const Window window = wait_for_window(kTitle);
  ASSERT_NE(window, 0u);
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
}

TEST_F(DemoEndToEnd, AnsweredNoDrawsTheSceneInOneCaptionedWindowAndEndsWithEscape) {
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window window = start(demo, XK_n);
  ASSERT_NE(window, 0u);
  const Geometry outer = x_.geometry(window);
  const auto client = x_.children(window);
  ASSERT_EQ(client.size(), 1u) << "one client area";
  const Geometry inner = x_.geometry(client.front());
  EXPECT_EQ(inner.width, 794);
  EXPECT_EQ(inner.height, 578);
  if (!managed()) {
    // Our own frame around it, at the screen's corner.
    EXPECT_EQ(outer.x, 0);
    EXPECT_EQ(outer.y, 0);
    EXPECT_EQ(outer.width, 800);
    EXPECT_EQ(outer.height, 600);
    EXPECT_EQ(inner.x, 3);
    EXPECT_EQ(inner.y, 19);
  } else {
    EXPECT_EQ(outer.width, 794) << "the X window is the client area";
    EXPECT_EQ(outer.height, 578);
    EXPECT_EQ(inner.x, 0);
    EXPECT_EQ(inner.y, 0);
  }
  if (desktop() == Desktop::kOpenbox) {
    // The manager's frame at the screen's corner, its caption above the client.
    const Window frame = x_.frame_of(window);
    ASSERT_NE(frame, window);
    const Geometry f = x_.geometry(frame);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    const POINT client_at = x_.screen_position(window);
    ASSERT_GT(client_at.y, f.y);
    EXPECT_TRUE(eventually([&] {
      const Pixels caption = sorvel::testing::grab(x_.display(), frame, RECT{0, 0, f.width, client_at.y - f.y});
      return caption.height > 0 && sorvel::testing::ink_box(caption, caption.at(0, 0)).right > 0;
    })) << "the manager's caption with its title";
    // Of a fixed size: neither maximised nor resized.
    EXPECT_TRUE(x_.lists(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"));
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
      EXPECT_FALSE(x_.lists(window, "_NET_WM_ALLOWED_ACTIONS", action)) << action;
    }
  }

  Pixels shot;
  EXPECT_TRUE(eventually([&] {
    shot = client_area(window);
    return shot.width > 5 && near(shot.at(5, 5), kSky) && fire_pixels(shot) > 500;
  })) << "the sky and the fire burning in the cage";
  ASSERT_GT(shot.width, 0);
  EXPECT_GT(fire_pixels(shot), 500) << "the fire burns in the cage";
  // One caption: the client's first rows are the scene, not a strip of ours.
  for (int y = 0; y < 19; ++y) {
    EXPECT_TRUE(near(shot.at(2, y), kSky) && near(shot.at(shot.width - 3, y), kSky)) << "row " << y;
  }
  keep_screenshot("demo", window);
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
}

TEST_F(DemoEndToEnd, DragsTurnAndMoveTheScene) {
  if (desktop() == Desktop::kXwayland) GTEST_SKIP() << "the headless compositor has no pointer for XWayland to move";
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window window = start(demo, XK_n);
  ASSERT_NE(window, 0u);
  Pixels before;
  ASSERT_TRUE(eventually([&] {
    before = client_area(window);
    return before.width > 5 && near(before.at(5, 5), kSky);
  }));
  const POINT client = x_.screen_position(x_.children(window).front());
  const int x = client.x + 397;
  const int y = client.y + 281;
  x_.drag(1, x, y, x, y + 10);
  EXPECT_TRUE(eventually([&] { return left_third(client_area(window)) != left_third(before); }))
      << "a left drag turns the scene";
  x_.drag(3, x, y, x, y - 10);
  x_.drag(1, client.x + 17, y, client.x - 43, y);  // past the left edge while captured
  EXPECT_TRUE(demo.running());
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
}

TEST_F(DemoEndToEnd, ClosedThroughTheSystemEndsWithExitZero) {
  struct Way {
    const char* name;
    bool needs_keyboard;
    bool needs_manager;
    std::function<void(Probe&, Window)> close;
  };
  const Way ways[] = {
      {"WM_DELETE_WINDOW", false, false, [](Probe& x, Window w) { x.request_close(w); }},
      {"Alt+F4", true, false,
       [](Probe& x, Window) {
         x.key(XK_Alt_L, true);
         x.tap(XK_F4);
         x.key(XK_Alt_L, false);
       }},
      {"_NET_CLOSE_WINDOW", false, true,
       [](Probe& x, Window w) {
         x.ask_manager(w, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
       }},
  };
  for (const Way& way : ways) {
    if ((way.needs_keyboard && desktop() == Desktop::kXwayland) ||
        (way.needs_manager && desktop() != Desktop::kOpenbox)) {
      continue;
    }
    SCOPED_TRACE(way.name);
    DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
    const Window window = start(demo, XK_n);
    ASSERT_NE(window, 0u);
    way.close(x_, window);
    EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
  }
}

TEST_F(DemoEndToEnd, AnsweredYesFillsTheScreenAndLeavesItAsItWas) {
  // XWayland's root shows nothing: there only the size is compared.
  const bool readable_screen = desktop() != Desktop::kXwayland;
  ASSERT_TRUE(!readable_screen || screen_empty());
  const Pixels before = readable_screen ? screen() : Pixels{};
  const Geometry screen_size = x_.screen();
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window window = start(demo, XK_y);
  ASSERT_NE(window, 0u);
  const Geometry outer = x_.geometry(window);
  EXPECT_EQ(outer.width, screen_size.width);
  EXPECT_EQ(outer.height, screen_size.height);
  const POINT corner = x_.screen_position(window);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  const auto client = x_.children(window);
  ASSERT_EQ(client.size(), 1u);
  const Geometry inner = x_.geometry(client.front());
  EXPECT_EQ(inner.x, 1) << "a thin border of our own";
  EXPECT_EQ(inner.y, 1);
  EXPECT_EQ(inner.width, screen_size.width - 2);
  if (managed()) {
    EXPECT_TRUE(x_.lists(window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
  }
  if (desktop() == Desktop::kOpenbox) {
    const Geometry frame = x_.geometry(x_.frame_of(window));
    EXPECT_EQ(frame.width, screen_size.width) << "nothing of the manager's around it";
    EXPECT_EQ(frame.height, screen_size.height);
  }
  EXPECT_TRUE(scene_drawn(window));
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);

  EXPECT_EQ(x_.screen().width, screen_size.width) << "the display mode is unchanged";
  EXPECT_EQ(x_.screen().height, screen_size.height);
  if (readable_screen) {
    EXPECT_TRUE(screen_empty());
    EXPECT_TRUE(eventually([&] { return screen() == before; })) << "the screen as it was";
  }
}

TEST_F(DemoEndToEnd, RunsWithItsTextureFilesMissing) {
  for (const char* name : {"stoneblocks.bmp", "fuoco8.bmp", "rete00_1.tga"}) {
    std::filesystem::remove(folder_.path() / name);
  }
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window window = start(demo, XK_n);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(scene_drawn(window)) << "past the texture loads, in the frame loop";
  EXPECT_TRUE(demo.running());
  EXPECT_EQ(demo.box_log().size(), 2u) << "a missing TGA file is silent: only the question and its answer";
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
}

TEST_F(DemoEndToEnd, BrokenTgaShowsTheReadersBoxAndGoesOn) {
  std::ofstream(folder_.path() / "rete00_1.tga", std::ios::binary | std::ios::trunc) << "not a TGA";
  DemoProcess demo(SORVEL_DEMO_BINARY, folder_.path());
  const Window box = question(demo);
  ASSERT_NE(box, 0u);
  press(box, XK_n);
  const Window error = wait_for_window("ERROR");
  ASSERT_NE(error, 0u) << "the reader's box";
  const auto boxes = demo.box_log();
  ASSERT_GE(boxes.size(), 3u);
  EXPECT_EQ(boxes[2], "box\t0x00000000\tERROR\tCould not read file header");
  press(error, XK_Return);
  const Window window = wait_for_window(kTitle);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(scene_drawn(window));
  EXPECT_TRUE(demo.running());
  press(window, XK_Escape);
  EXPECT_EQ(demo.wait(sorvel::testing::kPatience), 0);
}

}  // namespace
