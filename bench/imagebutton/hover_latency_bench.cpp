// The time from a real pointer move into an image button to its hover
// picture on the screen: a button of the round 64 x 64 picture on the
// library's window, the frame loop a program runs (clear, one message,
// swap), and a second X connection that moves the pointer with XTest and
// reads one pixel of the button back after every frame. Each move starts
// from the pointer outside the button and the normal picture shown; the
// figures are the frames run and the milliseconds passed until the hover
// picture shows, the median over the moves.
//   tests/support/with_xvfb.sh build-bench/bench/imagebutton/hover_latency_bench [MOVES]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/gdi/shape_pictures.h"
#include "sorvel/sorvel.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kHoverColour = 0xF0A030;
constexpr int kGiveUpFrames = 100000;

// The round picture with every pixel of the button in one colour.
sorvel::bench::ShapePicture coloured(sorvel::bench::ShapePicture picture, std::uint32_t colour) {
  for (std::uint32_t& pixel : picture.rgb) {
    if (pixel != sorvel::bench::kKey) pixel = colour;
  }
  return picture;
}

std::uint32_t pixel_at(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const auto rgb = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return rgb;
}

void frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  SwapBuffers(DCWINDOW);
}

// Frames until the pixel shows `colour`; how many, or -1 when it never does.
int frames_until(Display* display, POINT at, std::uint32_t colour) {
  for (int frames = 1; frames <= kGiveUpFrames; ++frames) {
    frame();
    if (pixel_at(display, at.x, at.y) == colour) return frames;
  }
  return -1;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  Display* probe = XOpenDisplay(nullptr);
  if (probe == nullptr) {
    std::fprintf(stderr, "hover_latency_bench: no display (run it under tests/support/with_xvfb.sh)\n");
    return 1;
  }
  const fs::path folder = fs::temp_directory_path() / ("sorvel-hover-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const sorvel::bench::ShapePicture round = sorvel::bench::shape_pictures().front();
  const std::uint32_t normal_colour = round.rgb[32 * round.width + 32];
  if (!sorvel::bench::write_bmp24(round, (folder / "roundN.BMP").string()) ||
      !sorvel::bench::write_bmp24(coloured(round, kHoverColour), (folder / "roundH.BMP").string()) ||
      !sorvel::bench::write_bmp24(coloured(round, 0x202020), (folder / "roundP.BMP").string())) {
    std::fprintf(stderr, "hover_latency_bench: cannot write the pictures into %s\n", folder.c_str());
    return 1;
  }

  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("hover latency", 640, 480, 32, false);
  OPENGL_INIT(100.0, 0.0, 0.2, 0.2, 0.2);
  BMPTYPE = (folder / "round").string();
  const HWND button = CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, 200, 150, 0, 0, HWINDOW,
                                      reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
  RECT r{};
  GetWindowRect(button, &r);
  const POINT centre{r.left + 32, r.top + 32};
  const POINT outside{r.left - 100, r.top};

  std::vector<int> frames;
  std::vector<double> ms;
  for (int i = 0; i < moves; ++i) {
    XTestFakeMotionEvent(probe, -1, outside.x, outside.y, CurrentTime);
    XSync(probe, False);
    if (frames_until(probe, centre, normal_colour) < 0) break;
    const Clock::time_point start = Clock::now();
    XTestFakeMotionEvent(probe, -1, centre.x, centre.y, CurrentTime);
    XSync(probe, False);
    const int taken = frames_until(probe, centre, kHoverColour);
    if (taken < 0) break;
    frames.push_back(taken);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  DestroyWindow(button);
  DELETEOGLWINDOW();
  fs::remove_all(folder);
  XCloseDisplay(probe);
  if (frames.size() != static_cast<std::size_t>(moves)) {
    std::fprintf(stderr, "hover_latency_bench: the button did not show its pictures\n");
    return 1;
  }
  std::printf(
      "pointer move to hover picture, %d moves: median %d frames, %.2f ms (fastest %d frames, %.2f ms; "
      "slowest %d frames, %.2f ms)\n",
      moves, median(frames), median(ms), *std::min_element(frames.begin(), frames.end()),
      *std::min_element(ms.begin(), ms.end()), *std::max_element(frames.begin(), frames.end()),
      *std::max_element(ms.begin(), ms.end()));
  return 0;
}
