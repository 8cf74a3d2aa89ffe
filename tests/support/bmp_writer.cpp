/*
 * Builds BMP files byte by byte. pack_rows turns pixel values into rows padded to 4 bytes,
 * bmp_file puts the file header, info header, masks and palette in front of them, and rgb24_bmp
 * chains the two for a 24-bit bottom-up file. Every multi-byte field is written little-endian.
 */
#include "tests/support/bmp_writer.h"

#include <algorithm>

namespace sorvel::testing {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> bmp_file(const BmpLayout& layout) {
  // A 12-byte core header has 16-bit width and height and no compression fields; every other size
  // is built from the 40-byte layout.
  const bool core = layout.header_bytes == 12;
  const bool masks_after = layout.compression == BI_BITFIELDS && layout.header_bytes == 40;
  std::vector<std::uint8_t> info;
  put32(info, layout.header_bytes);
  if (core) {
    put16(info, static_cast<std::uint32_t>(layout.width));
    put16(info, static_cast<std::uint32_t>(layout.height));
    put16(info, 1);
    put16(info, layout.bits);
  } else {
    put32(info, static_cast<std::uint32_t>(layout.width));
    put32(info, static_cast<std::uint32_t>(layout.height));
    put16(info, 1);
    put16(info, layout.bits);
    put32(info, layout.compression);
    put32(info, static_cast<std::uint32_t>(layout.pixels.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, layout.colors_used);
    put32(info, 0);
    // Headers of 52 bytes or more carry the three masks right after the 40-byte part.
    if (layout.header_bytes >= 52) {
      for (DWORD mask : layout.masks) put32(info, mask);
    }
  }
  // Pads or cuts the header to its declared size: 16 keeps only size, width, height, planes and
  // bits, while 64, 108 or 124 are zero-filled past what was written.
  info.resize(layout.header_bytes, 0);
  if (masks_after) {
    for (DWORD mask : layout.masks) put32(info, mask);
  }
  for (const RGBQUAD& c : layout.colors) {
    info.insert(info.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
    if (!core) info.push_back(0);
  }
  std::vector<std::uint8_t> file = {'B', 'M'};
  // Pixel data starts after the 14-byte file header, the info header, masks and palette: a 40-byte
  // header with no palette gives 54.
  const auto offset = static_cast<std::uint32_t>(14 + info.size());
  put32(file, static_cast<std::uint32_t>(offset + layout.pixels.size()));
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), layout.pixels.begin(), layout.pixels.end());
  return file;
}

std::vector<std::uint8_t> pack_rows(const std::vector<std::vector<DWORD>>& rows, WORD bits) {
  std::vector<std::uint8_t> out;
  for (const auto& row : rows) {
    // Example: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12 bytes; 10 pixels at 1 bit give 4
    // bytes.
    const std::size_t stride = (row.size() * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> packed(stride, 0);
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (bits >= 8) {
        for (unsigned i = 0; i < bits / 8u; ++i)
          packed[x * bits / 8 + i] = static_cast<std::uint8_t>(row[x] >> (8 * i));
      } else {
        const std::size_t bit = x * bits;
        // Below 8 bits the leftmost pixel takes the high bits: at 4 bits, x 0 is shifted by 4 and
        // x 1 by 0 into the same byte. Values are expected to fit in `bits`.
        packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits - bit % 8));
      }
    }
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

std::vector<std::uint8_t> rgb24_bmp(const std::vector<std::vector<DWORD>>& top_down_rows) {
  BmpLayout layout;
  // Width is taken from the first row, so at least one row is needed; the rows are reversed
  // because a positive height means bottom-up storage.
  layout.width = static_cast<LONG>(top_down_rows.front().size());
  layout.height = static_cast<LONG>(top_down_rows.size());
  std::vector<std::vector<DWORD>> bottom_up(top_down_rows.rbegin(), top_down_rows.rend());
  layout.pixels = pack_rows(bottom_up, 24);
  return bmp_file(layout);
}

}  // namespace sorvel::testing
