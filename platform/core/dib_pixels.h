// Device-independent pixels: rows of packed pixels at 1, 4, 8, 16, 24 and
// 32 bits, as DIB sections, BMP files and icon images hold them. Plain data
// and arithmetic, no platform objects: the GDI's bitmaps and the image
// decoders both stand on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/win32/types.h"

namespace platform::core {

// The largest pixel block a bitmap may have, as on the platform (under 2 GiB).
constexpr std::size_t kMaxBitmapBytes = 0x7FFFFFFF;
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;  // CLR_INVALID

// Bytes per row of a DIB of this width and depth (rows padded to 32 bits),
// or 0 when the row would not fit kMaxBitmapBytes.
std::size_t dib_stride(std::int64_t width, unsigned bits_per_pixel);

// The stored value of pixel `x` of a row: a colour-table index at 1, 4 and 8
// bits (the leftmost pixel in the high bits of its byte), the packed
// little-endian colour at 16, 24 and 32.
DWORD packed_value(const BYTE* row, std::size_t x, unsigned bits_per_pixel);
void store_packed_value(BYTE* row, std::size_t x, unsigned bits_per_pixel, DWORD value);

struct DibImage {
  LONG width = 0;
  LONG height = 0;  // always positive; top_down tells the row order
  WORD bits_per_pixel = 1;
  LONG stride = 0;  // bytes per row, a multiple of 4
  bool top_down = false;
  DWORD compression = 0;             // BI_RGB, or BI_BITFIELDS at 16 and 32 bits
  DWORD masks[3] = {0, 0, 0};        // red, green, blue fields of 16- and 32-bit pixels
  std::vector<RGBQUAD> color_table;  // 2^depth entries at depths up to 8
  PixelBuffer pixels;

  // Row `y` of the picture, counted from its top.
  BYTE* row(LONG y) const { return stored_row(top_down ? y : height - 1 - y); }
  // A row by its place in memory.
  BYTE* stored_row(LONG index) const {
    return pixels.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(stride);
  }
};

// A zero-filled image: `height` negative for top-down rows; `masks` for
// BI_BITFIELDS (null: the depth's default fields); `colors` the colour
// table of depths up to 8, entries past it black. Nothing, with the reason
// (a last-error code) in `error`, when the layout is not one a DIB can have
// or the memory cannot be had.
std::optional<DibImage> make_dib(LONG width, LONG height, WORD bits_per_pixel, DWORD compression, const DWORD* masks,
                                 std::span<const RGBQUAD> colors, DWORD& error);

// The colour of a pixel (x from the left, y from the top) as 0x00BBGGRR;
// out-of-range positions give kInvalidColor.
COLORREF read_pixel(const DibImage& image, LONG x, LONG y);
// Stores the nearest value the image's depth holds (colour-table images: the
// nearest table entry).
void write_pixel(DibImage& image, LONG x, LONG y, COLORREF color);

// The value a pixel of this image stores for a colour: the nearest
// colour-table entry, or the colour packed into the image's fields.
DWORD packed_colour(const DibImage& image, COLORREF color);

// Fills a rectangle (x right, y down, cut to the image) with a colour.
void fill_pixels(DibImage& image, RECT area, COLORREF color);

// Copies a block of `width` x `height` pixels from one image to another,
// whatever their formats: rows of the same format as they are, a
// colour-table or 24-bit image into a 32-bit one through its colours
// (a table made once per copy), anything else pixel by pixel through the
// colour. Positions count from the top-left; the block must lie inside both.
void copy_pixels(const DibImage& from, LONG from_x, LONG from_y, DibImage& to, LONG to_x, LONG to_y, LONG width,
                 LONG height);

// The same picture at another size (nearest pixel), in the same format.
std::optional<DibImage> stretched(const DibImage& from, LONG width, LONG height, DWORD& error);
// The same picture at 32 bits, top row first.
std::optional<DibImage> converted_to_32_bits(const DibImage& from, DWORD& error);

}  // namespace platform::core
