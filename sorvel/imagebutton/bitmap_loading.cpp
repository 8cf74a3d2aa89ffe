// LOADBMPFROMFILE: a BMP file as a DIB section at its own depth, with a
// palette of its colour table, or the halftone palette for deeper pictures.
#include <cstdlib>
#include <cstring>
#include <string>

#include "sorvel/diagnostics.h"
#include "sorvel/sorvel.h"

namespace {

// The palette record as declared holds one entry; the block reserves 256
// more, of which 256 are filled.
constexpr std::size_t kPaletteBlockBytes = sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY);

HPALETTE palette_of_colour_table(HBITMAP bitmap) {
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ kept = SelectObject(memory, bitmap);
  // Entries a short table does not have stay black.
  RGBQUAD colors[256] = {};
  GetDIBColorTable(memory, 0, 256, colors);
  auto* block = static_cast<LOGPALETTE*>(std::calloc(1, kPaletteBlockBytes));
  HPALETTE palette = nullptr;
  if (block != nullptr) {
    block->palVersion = 0x300;
    block->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
      block->palPalEntry[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
    }
    palette = CreatePalette(block);
    std::free(block);
  }
  SelectObject(memory, kept);
  DeleteDC(memory);
  return palette;
}

}  // namespace

HBITMAP LOADBMPFROMFILE(std::string_view FILENAME, HPALETTE& PAL) {
  const std::string name(FILENAME);  // with its NUL
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap == nullptr) {
    if (sorvel::diagnostics::enabled()) {
      sorvel::diagnostics::report("LOADBMPFROMFILE", sorvel::diagnostics::quoted(FILENAME) + ": " +
                                                         sorvel::diagnostics::reason(GetLastError()));
    }
    return nullptr;
  }
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  if (bm.bmPlanes * bm.bmBitsPixel <= 8) {
    PAL = palette_of_colour_table(bitmap);
  } else {
    const HDC screen = GetDC(nullptr);
    PAL = CreateHalftonePalette(screen);
    ReleaseDC(nullptr, screen);
  }
  return bitmap;
}
