/*
 * Reads a bitmap back into a Picture. read_picture copies size, depth, format, colour table and
 * every pixel through a memory DC, and load_picture does the same for a file, deleting the loaded
 * bitmap once its contents are copied.
 */
#include "tests/support/bmp_pictures.h"

namespace sorvel::testing {

Picture read_picture(HBITMAP bitmap) {
  Picture picture;
  DIBSECTION section{};
  // GetObjectA fills the whole DIBSECTION only for a DIB section, and just its BITMAP part
  // otherwise, so the size returned tells the two apart; for other bitmaps the zeroed info header
  // leaves compression at BI_RGB.
  const int got = GetObjectA(bitmap, sizeof section, &section);
  picture.width = section.dsBm.bmWidth;
  picture.height = section.dsBm.bmHeight;
  picture.bits = section.dsBm.bmBitsPixel;
  picture.dib_section = got == sizeof section;
  picture.top_down = picture.dib_section && section.dsBmih.biHeight < 0;
  picture.compression = section.dsBmih.biCompression;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  RGBQUAD table[256] = {};
  // GetDIBColorTable returns how many entries it copied, so a bitmap without a table gives an
  // empty vector.
  picture.table.assign(table, table + GetDIBColorTable(dc, 0, 256, table));
  for (LONG y = 0; y < picture.height; ++y) {
    for (LONG x = 0; x < picture.width; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
  }
  // The old object goes back into the DC before it is deleted, so the bitmap is no longer selected
  // anywhere.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return picture;
}

std::optional<Picture> load_picture(const std::filesystem::path& file, UINT flags) {
  const auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, flags));
  if (bitmap == nullptr) return std::nullopt;
  Picture picture = read_picture(bitmap);
  DeleteObject(bitmap);
  return picture;
}

}  // namespace sorvel::testing
