/*
 * Builds DIB sections through CreateDIBSection from a BITMAPINFOHEADER assembled in a byte buffer,
 * fills their pixel bytes from a seeded generator, and decodes single pixels back to COLORREF
 * straight from those bytes. make_section records the geometry, the random colour table and any
 * masks in the returned Section. colour_at decodes from those recorded fields and never asks GDI
 * for the format. fill_noise and colour_at both reach pixels through Section::row, so they agree
 * on which stored row is the picture's top for bottom-up and top-down sections alike.
 */
#include "tests/platform/gdi/gdi_pictures.h"

#include <cstring>
#include <random>

namespace sorvel::testing {
namespace {

// A field of a 16- or 32-bit pixel scaled to 0..255 by rounding.
BYTE field(DWORD value, DWORD mask) {
  // A field with no bits reads as 0; without this the shift search below would never stop.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // top is the field's largest raw value. Adding half of it before dividing rounds to the nearest
  // step: for a 5-bit field top is 31, and a raw 16 gives (16*255+15)/31 = 132.
  const DWORD top = mask >> shift;
  return static_cast<BYTE>((((value & mask) >> shift) * 255 + top / 2) / top);
}

}  // namespace

Section make_section(int width, int height, WORD depth, int colors, const DWORD* masks) {
  Section s;
  s.width = width;
  s.height = height;
  s.depth = depth;
  // A negative count asks for a full table of 1 << depth entries, for example 16 at depth 4;
  // depths above 8 get no table.
  const int entries = depth <= 8 ? (colors < 0 ? 1 << depth : colors) : 0;
  // At least three DWORDs follow the header, so the 12 bytes of masks fit even when the table is
  // shorter or absent.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4 * static_cast<std::size_t>(entries > 3 ? entries : 3));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = depth;
  header->biCompression = masks != nullptr ? BI_BITFIELDS : BI_RGB;
  header->biClrUsed = static_cast<DWORD>(entries);
  // The seed depends only on depth and table size, so two sections alike in both get the same
  // colours.
  std::mt19937 random(static_cast<std::uint32_t>(depth * 7919 + entries));
  for (int i = 0; i < entries; ++i) {
    const RGBQUAD c{static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    s.colors.push_back(c);
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + 4 * static_cast<std::size_t>(i), &c, 4);
  }
  if (masks != nullptr) {
    // BI_BITFIELDS reads the three masks from just after the header, the place of the first three
    // table entries.
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, 12);
    std::memcpy(s.masks, masks, 12);
  }
  void* bits = nullptr;
  // No DC is passed; bits receives the address of the section's pixel memory, which Section::row
  // indexes from.
  s.bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  s.bits = static_cast<BYTE*>(bits);
  return s;
}

void fill_noise(const Section& section, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < section.rows(); ++y) {
    for (int i = 0; i < section.stride(); ++i) section.row(y)[i] = static_cast<BYTE>(random());
  }
}

COLORREF colour_at(const Section& s, int x, int y) {
  const BYTE* row = s.row(y);
  switch (s.depth) {
    case 1:
    case 4:
    case 8: {
      // Indices are packed most significant first: at depth 4, x = 3 is bit 12, so byte 1 shifted
      // right by 8 - 4 - 4 = 0 and masked with 0xF.
      const int bit = x * s.depth;
      const int index = (row[bit / 8] >> (8 - s.depth - bit % 8)) & ((1 << s.depth) - 1);
      if (index >= static_cast<int>(s.colors.size())) return RGB(0, 0, 0);  // past a short table
      const RGBQUAD c = s.colors[static_cast<std::size_t>(index)];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    case 16: {
      // 16-bit pixels are read little-endian from two bytes.
      const DWORD v = static_cast<DWORD>(row[2 * x] | row[2 * x + 1] << 8);
      // No recorded masks means BI_RGB, which at 16 bits is the 5-5-5 layout given by the fallback
      // masks.
      const bool fields = s.masks[0] != 0;
      return RGB(field(v, fields ? s.masks[0] : 0x7C00), field(v, fields ? s.masks[1] : 0x03E0),
                 field(v, fields ? s.masks[2] : 0x001F));
    }
    case 24:
      // 24-bit pixels are stored blue, green, red.
      return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    // Every other depth is read as a 4-byte pixel, with 8 bits per channel in the low three bytes
    // when no masks were given.
    default: {
      DWORD v;
      std::memcpy(&v, row + 4 * x, 4);
      const bool fields = s.masks[0] != 0;
      return RGB(field(v, fields ? s.masks[0] : 0xFF0000), field(v, fields ? s.masks[1] : 0xFF00),
                 field(v, fields ? s.masks[2] : 0xFF));
    }
  }
}

}  // namespace sorvel::testing
