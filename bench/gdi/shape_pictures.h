// Pictures with magenta holes, as shaped buttons have: a 64 x 64 round
// button, a 256 x 256 button with letter-shaped holes, a 1024 x 1024
// picture of many shapes, and 2048 x 2048 of noise. Made the same on every
// run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace sorvel::bench {

constexpr std::uint32_t kKey = 0xFF00FF;  // 0xRRGGBB: magenta, the holes

struct ShapePicture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, rows top-down
};

std::vector<ShapePicture> shape_pictures();

// One rectangle per run of pixels other than the key, rows top to bottom,
// each run left to right: what a picture's region is built from.
std::vector<RECT> opaque_runs(const ShapePicture& picture, int rows);

// The region of `runs` built through the layer as a shaped button builds
// it: 2000 rectangles a piece, each piece made with ExtCreateRegion and
// OR-ed into the result with CombineRgn, top to bottom. The caller owns it.
HRGN region_in_pieces(const std::vector<RECT>& runs);

// Writes the picture as a plain 24-bit BMP file, rows bottom-up; false when
// the file cannot be written.
bool write_bmp24(const ShapePicture& picture, const std::string& path);

}  // namespace sorvel::bench
