// xshot: saves what an X screen shows (or one window of it) as a PNG file,
// or waits until one pixel of the screen shows a colour.
//   xshot OUT.png [WINDOW-ID]
//   xshot --wait-for X Y RRGGBB [SECONDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "tools/png_file.h"

namespace {

// Scales the field of `pixel` picked out by `mask` to 0..255. Mask 0xF800 gives shift 11 and top
// 31, so a field of 16 becomes 16 * 255 / 31 = 131 and a field of 31 becomes 255; an empty mask
// gives 0.
int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

// Within a few steps of each channel: the scene's colours are not exact.
bool near(unsigned long a, unsigned long b) {
  for (int shift : {16, 8, 0}) {
    const long difference = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
    // The tolerance is 3 per channel: 0x102030 is near 0x132033 but not near 0x142030.
    if (difference < -3 || difference > 3) return false;
  }
  return true;
}

int wait_for_colour(Display* display, int x, int y, unsigned long colour, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // do/while checks at least once, so a timeout of 0 seconds still tests the pixel one time.
  do {
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap)) {
      const unsigned long pixel = XGetPixel(image, 0, 0);
      // Colours are rebuilt from the image's own masks, so the comparison does not depend on the
      // visual's channel layout.
      const unsigned long rgb = static_cast<unsigned long>(channel(pixel, image->red_mask)) << 16 |
                                static_cast<unsigned long>(channel(pixel, image->green_mask)) << 8 |
                                static_cast<unsigned long>(channel(pixel, image->blue_mask));
      XDestroyImage(image);
      if (near(rgb, colour)) return 0;
    }
    // A failed read is retried like a mismatch, every 20 ms until the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  std::fprintf(stderr, "xshot: (%d, %d) never showed %06lx in %d s\n", x, y, colour, seconds);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool waiting = argc > 1 && std::string_view(argv[1]) == "--wait-for";
  // --wait-for needs X, Y and a colour; exit code 2 marks a usage error, and 1 marks a failure at
  // run time.
  if (argc < 2 || (waiting && argc < 5)) {
    std::fprintf(stderr, "usage: xshot OUT.png [WINDOW-ID]\n       xshot --wait-for X Y RRGGBB [SECONDS]\n");
    return 2;
  }
  Display* display = platform::x11::open_display();
  if (display == nullptr) {
    std::fprintf(stderr, "xshot: cannot open the display\n");
    return 1;
  }
  if (waiting) {
    const int status = wait_for_colour(display, std::atoi(argv[2]), std::atoi(argv[3]),
                                       std::strtoul(argv[4], nullptr, 16), argc > 5 ? std::atoi(argv[5]) : 60);
    XCloseDisplay(display);
    return status;
  }
  // Base 0 accepts the window id in decimal or with a 0x prefix; with no id the whole root window
  // is saved.
  const Window window = argc > 2 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0)) : DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "xshot: no such window\n");
    return 1;
  }
  // Reads the window's full size, as its attributes report it, starting at its origin.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "xshot: the window cannot be read (is it mapped?)\n");
    return 1;
  }
  // Three bytes per pixel, R then G then B, rows top-down, the buffer handed to write_rgb_png.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)) * 3];
      out[0] = static_cast<unsigned char>(channel(pixel, image->red_mask));
      out[1] = static_cast<unsigned char>(channel(pixel, image->green_mask));
      out[2] = static_cast<unsigned char>(channel(pixel, image->blue_mask));
    }
  }
  const bool written = sorvel::tools::write_rgb_png(argv[1], image->width, image->height, rgb.data());
  // The image and the connection are released before the write result is reported.
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!written) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
