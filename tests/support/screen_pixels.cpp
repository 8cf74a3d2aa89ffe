/*
 * Reads back what the X server shows as plain 0xRRGGBB pixels, then finds and cuts out the part
 * that differs from a background colour. grab copies a rectangle of a window with XGetImage.
 * ink_box scans that copy for pixels other than the background, and crop copies that box out.
 * screen_ink chains the three on the root window. near_colour compares two such colours channel by
 * channel.
 */
#include "tests/support/screen_pixels.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace sorvel::testing {

RECT screen_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

Pixels grab(Display* display, Window window, const RECT& area) {
  Pixels out;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // A rectangle with no area gives an empty Pixels (width and height 0) without asking the server
  // for anything.
  if (width <= 0 || height <= 0) return out;
  XImage* image = XGetImage(display, window, area.left, area.top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.width = width;
  out.height = height;
  out.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Only the low 24 bits of each pixel are kept, the 0xRRGGBB form Pixels holds; rows are pushed
    // top-down so that at(x, y) indexes y * width + x.
    for (int x = 0; x < width; ++x) out.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
  }
  XDestroyImage(image);
  return out;
}

RECT ink_box(const Pixels& pixels, std::uint32_t background) {
  // Starts inverted (left at width, right at 0) so the first ink pixel sets all four edges; right
  // and bottom end one past the ink. For a 4x3 image with ink at (1, 2) and (2, 0) the box ends as
  // left 1, top 0, right 3, bottom 3.
  RECT box{pixels.width, pixels.height, 0, 0};
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.at(x, y) == background) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  // When no pixel differed, right is still 0, so right > left fails and the empty rectangle is
  // returned.
  return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

Pixels crop(const Pixels& pixels, const RECT& area) {
  Pixels out;
  out.width = std::max<int>(0, area.right - area.left);
  out.height = std::max<int>(0, area.bottom - area.top);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) out.rgb.push_back(pixels.at(x, y));
  }
  return out;
}

Pixels screen_ink(Display* display, const RECT& area, std::uint32_t background) {
  const Pixels shown = grab(display, DefaultRootWindow(display), area);
  return crop(shown, ink_box(shown, background));
}

bool near_colour(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > tolerance || difference < -tolerance) return false;
  }
  return true;
}

}  // namespace sorvel::testing
