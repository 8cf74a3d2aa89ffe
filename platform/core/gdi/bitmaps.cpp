// Bitmaps: DIB sections and device bitmaps, their colour tables and pixels,
// and the bitmaps LoadImageA makes of BMP files.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/images/images.h"
#include "platform/core/kernel.h"
#include "platform/win32.h"

using platform::core::Bitmap;
using platform::core::desktop;
using platform::core::DeviceContext;

namespace platform::core {

// Only a memory DC has a bitmap to read or write, so window DCs give null here, and the pixel and
// colour-table calls below fail on them.
Bitmap* selected_bitmap(HDC hdc) {
  const DeviceContext* dc = desktop().find<DeviceContext>(hdc);
  return dc != nullptr && dc->memory ? desktop().find<Bitmap>(dc->bitmap) : nullptr;
}

// The Bitmap takes the image's pixels and goes into the desktop's object table. `dib_section`
// decides whether the colour-table calls serve it.
HBITMAP bitmap_object(DibImage&& image, bool dib_section) {
  auto bitmap = std::make_unique<Bitmap>(std::move(image));
  bitmap->dib_section = dib_section;
  return desktop().add<HBITMAP>(std::move(bitmap));
}

// make_dib reports why a layout is refused in `error`. That code becomes the last error and the
// caller gets null.
HBITMAP new_dib_section(LONG width, LONG height, WORD bits_per_pixel, DWORD compression, const DWORD* masks,
                        std::span<const RGBQUAD> colors) {
  DWORD error = ERROR_SUCCESS;
  std::optional<DibImage> image = make_dib(width, height, bits_per_pixel, compression, masks, colors, error);
  if (!image) {
    set_last_error(error);
    return nullptr;
  }
  return bitmap_object(std::move(*image), true);
}

// The steps run in order: read, then transparency on the file's own colour table, then stretch,
// then 32-bit conversion. Conversion drops the table, so the transparency step must come before
// it.
HBITMAP load_bitmap_file(const char* path, int width, int height, UINT flags) {
  if (width < 0 || height < 0) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  std::optional<DibImage> image = read_bmp_file(path, error);
  // Only colour-table images take LR_LOADTRANSPARENT; 16-, 24- and 32-bit files pass through
  // unchanged.
  if (image && (flags & LR_LOADTRANSPARENT) != 0 && !image->color_table.empty()) {
    // The first pixel stored names the colour that becomes the window colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Stored row 0 is the first in memory, so for bottom-up rows this is the picture's bottom-left
    // pixel. RGBQUAD holds blue, green, red, then a reserved byte.
    image->color_table[packed_value(image->stored_row(0), 0, image->bits_per_pixel)] =
        RGBQUAD{GetBValue(window), GetGValue(window), GetRValue(window), 0};
  }
  // A 0 size keeps the file's own. For example, asking 64 x 0 of a 32 x 16 file stretches it to 64
  // x 16, and asking 32 x 16 leaves it as it is.
  if (image && ((width != 0 && width != image->width) || (height != 0 && height != image->height))) {
    image = stretched(*image, width != 0 ? width : image->width, height != 0 ? height : image->height, error);
  }
  // Without LR_CREATEDIBSECTION: a bitmap of the display's format (32 bits,
  // top row first) whose pixels are not handed out.
  const bool section = (flags & LR_CREATEDIBSECTION) != 0;
  if (image && !section) image = converted_to_32_bits(*image, error);
  if (!image) {
    set_last_error(error);
    return nullptr;
  }
  return bitmap_object(std::move(*image), section);
}

}  // namespace platform::core

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset*/) {
  // `bits` is cleared first so every failure leaves the caller's pointer null.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || section != nullptr || usage != DIB_RGB_COLORS ||
      info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biPlanes != 1) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // The colour table starts right after the header, whatever size biSize says it is.
  const auto* table = reinterpret_cast<const BYTE*>(info) + header.biSize;
  DWORD masks[3] = {0, 0, 0};
  // The fields follow the 40-byte header, inside the larger headers too.
  if (header.biCompression == BI_BITFIELDS) {
    std::memcpy(masks, reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER), sizeof masks);
  }
  std::vector<RGBQUAD> colors;
  // Only depths up to 8 carry a table. biClrUsed 0 means the full 2^depth entries; a larger count
  // is cut to 2^depth. For example, 8 bits with biClrUsed 16 copies 16 entries, and make_dib fills
  // the rest black.
  if (header.biBitCount <= 8) {
    const DWORD entries =
        header.biClrUsed != 0 ? std::min<DWORD>(header.biClrUsed, 1u << header.biBitCount) : 1u << header.biBitCount;
    colors.resize(entries);
    std::memcpy(colors.data(), table, entries * sizeof(RGBQUAD));
  }
  const HBITMAP bitmap =
      platform::core::new_dib_section(header.biWidth, header.biHeight, header.biBitCount, header.biCompression,
                                      header.biCompression == BI_BITFIELDS ? masks : nullptr, colors);
  // The pointer is into the bitmap's own pixel buffer, which lives as long as the bitmap object.
  if (bitmap != nullptr && bits != nullptr) *bits = desktop().find<Bitmap>(bitmap)->pixels.data();
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (desktop().find<DeviceContext>(hdc) == nullptr || width <= 0 || height <= 0) return nullptr;
  // The result is always 32 bits with the top row first, whatever is selected into `hdc`, which is
  // only checked to exist. Clearing dib_section keeps its colour table and pixels from the DIB
  // calls.
  const HBITMAP bitmap = platform::core::new_dib_section(width, -height, 32, BI_RGB, nullptr, {});
  if (bitmap != nullptr) desktop().find<Bitmap>(bitmap)->dib_section = false;
  return bitmap;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  const Bitmap* b = platform::core::selected_bitmap(hdc);
  if (b == nullptr || !b->dib_section || colors == nullptr || b->color_table.empty() || start >= b->color_table.size()) return 0;
  // The copy stops at the table's end. For example, a 16-entry table with start 10 and count 20
  // copies and returns 6.
  const UINT copied = std::min<UINT>(count, static_cast<UINT>(b->color_table.size()) - start);
  std::copy_n(b->color_table.begin() + start, copied, colors);
  return copied;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  Bitmap* b = platform::core::selected_bitmap(hdc);
  if (b == nullptr || !b->dib_section || colors == nullptr || b->color_table.empty() || start >= b->color_table.size()) return 0;
  const UINT copied = std::min<UINT>(count, static_cast<UINT>(b->color_table.size()) - start);
  // Later reads of colour-table pixels use the new entries, since those pixels store indexes into
  // this table.
  std::copy_n(colors, copied, b->color_table.begin() + start);
  return copied;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  const Bitmap* b = platform::core::selected_bitmap(hdc);
  // A window DC has no bitmap here, so it gives kInvalidColor.
  return b != nullptr ? platform::core::read_pixel(*b, x, y) : platform::core::kInvalidColor;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Bitmap* b = platform::core::selected_bitmap(hdc);
  if (b == nullptr) return platform::core::kInvalidColor;
  platform::core::write_pixel(*b, x, y, color);
  // The return is the colour actually kept after write_pixel rounded it to the image's depth or
  // nearest table entry.
  return platform::core::read_pixel(*b, x, y);
}
