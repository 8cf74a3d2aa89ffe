// DIB sections for the GDI tests: made through CreateDIBSection at any
// depth, filled with reproducible noise, and read back by a plain decoding
// of their bytes that shares nothing with the layer's own pixel code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace sorvel::testing {

struct Section {
  HBITMAP bitmap = nullptr;
  BYTE* bits = nullptr;
  int width = 0;
  int height = 0;  // as asked: negative for top-down
  WORD depth = 0;
  std::vector<RGBQUAD> colors;  // the table given (depths up to 8)
  DWORD masks[3] = {0, 0, 0};   // given for BI_BITFIELDS, else zero

  int rows() const { return height < 0 ? -height : height; }
  int stride() const { return ((width * depth + 31) / 32) * 4; }
  // Row `y` counted from the top of the picture.
  BYTE* row(int y) const { return bits + static_cast<std::ptrdiff_t>(height < 0 ? y : rows() - 1 - y) * stride(); }
};

// A section of `depth` bits; colour tables of `colors` entries (random
// colours); `masks` for 16 and 32 bits with bit fields.
Section make_section(int width, int height, WORD depth, int colors = -1, const DWORD* masks = nullptr);
// Every byte of the pixels from a seeded generator.
void fill_noise(const Section& section, std::uint32_t seed);
// The colour of a pixel, 0x00BBGGRR, as the section's format defines it.
COLORREF colour_at(const Section& section, int x, int y);

}  // namespace sorvel::testing
