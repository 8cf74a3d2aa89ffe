// Graphics objects as a whole: stock objects, deletion, types, what
// GetObjectA tells of them, and brushes.
#include <algorithm>
#include <cstring>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/kernel.h"
#include "platform/win32.h"

using platform::core::Bitmap;
using platform::core::Brush;
using platform::core::Desktop;
using platform::core::desktop;
using platform::core::DeviceContext;
using platform::core::Palette;

namespace {

// Marks the object permanent before it enters the table. DeleteObject then answers TRUE without
// removing it, so shared stock handles stay valid.
template <class T>
HGDIOBJ permanent(std::unique_ptr<T> object) {
  object->permanent = true;
  return desktop().add<HGDIOBJ>(std::move(object));
}

HGDIOBJ make_stock(int index) {
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
      // Indexed by the stock index itself, which works because WHITE_BRUSH through NULL_BRUSH are
      // 0 to 5. NULL_BRUSH's colour is never used, because the brush is hollow.
      constexpr COLORREF kGrays[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0x000000};
      auto brush = std::make_unique<Brush>();
      brush->color = kGrays[index];
      brush->hollow = index == NULL_BRUSH;
      return permanent(std::move(brush));
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
      auto pen = std::make_unique<platform::core::Pen>();
      pen->color = index == WHITE_PEN ? 0xFFFFFF : 0x000000;
      pen->hollow = index == NULL_PEN;
      return permanent(std::move(pen));
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      // Both font indices get a Font with the default face.
      return permanent(std::make_unique<platform::core::Font>());
    case DEFAULT_PALETTE: {
      // The twenty static colours.
      constexpr COLORREF kStatic[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                        0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
      auto palette = std::make_unique<Palette>();
      // Each COLORREF is split into its red, green and blue bytes, with flags 0.
      for (COLORREF c : kStatic) palette->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
      return permanent(std::move(palette));
    }
    default:
      return nullptr;
  }
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  // Stock objects are built on first request and cached by index. An index inside the array that
  // make_stock does not handle stays null and is retried on each call.
  auto& stock = desktop().stock_objects;
  if (index < 0 || static_cast<std::size_t>(index) >= stock.size()) return nullptr;
  HGDIOBJ& object = stock[static_cast<std::size_t>(index)];
  if (object == nullptr) object = make_stock(index);
  return object;
}

BOOL DeleteObject(HGDIOBJ object) {
  Desktop& d = desktop();
  const platform::core::Object* o = d.objects.find(reinterpret_cast<std::uintptr_t>(object));
  if (o == nullptr) return FALSE;
  switch (o->kind()) {
    case platform::core::Kind::kBitmap:
      // A bitmap still selected into a DC cannot be deleted.
      if (d.find<Bitmap>(object)->selected_into != nullptr) return FALSE;  // still in a DC
      break;
    case platform::core::Kind::kBrush:
    case platform::core::Kind::kPen:
    case platform::core::Kind::kFont:
    case platform::core::Kind::kPalette:
    case platform::core::Kind::kRegion:
      break;
    // DCs, GL contexts and any other kinds are refused.
    default:
      return FALSE;
  }
  // Deleting a permanent object reports success but keeps it.
  if (!o->permanent) d.remove(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  const platform::core::Object* o = desktop().objects.find(reinterpret_cast<std::uintptr_t>(object));
  if (o == nullptr) return 0;
  switch (o->kind()) {
    case platform::core::Kind::kBitmap:
      return OBJ_BITMAP;
    case platform::core::Kind::kBrush:
      return OBJ_BRUSH;
    case platform::core::Kind::kPen:
      return OBJ_PEN;
    case platform::core::Kind::kFont:
      return OBJ_FONT;
    case platform::core::Kind::kPalette:
      return OBJ_PAL;
    case platform::core::Kind::kRegion:
      return OBJ_REGION;
    case platform::core::Kind::kDeviceContext:
      // A DC reports OBJ_MEMDC or OBJ_DC according to its memory flag.
      return desktop().find<DeviceContext>(object)->memory ? OBJ_MEMDC : OBJ_DC;
    default:
      return 0;
  }
}

int GetObjectA(HANDLE object, int bytes, LPVOID buffer) {
  Desktop& d = desktop();
  if (const Bitmap* b = d.find<Bitmap>(object)) {
    // A null buffer asks for the size, which is the size of BITMAP even for a DIB section.
    if (buffer == nullptr) return sizeof(BITMAP);
    if (bytes < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmWidth = b->width;
    info.bmHeight = b->height;
    info.bmWidthBytes = b->stride;
    info.bmPlanes = b->planes;
    info.bmBitsPixel = b->bits_per_pixel;
    info.bmBits = b->dib_section ? b->pixels.data() : nullptr;
    // A DIB section fills a whole DIBSECTION only when the buffer has room for one. A smaller
    // buffer of at least BITMAP size gets only the BITMAP part.
    if (b->dib_section && bytes >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION section{};
      section.dsBm = info;
      BITMAPINFOHEADER& header = section.dsBmih;
      header.biSize = sizeof(BITMAPINFOHEADER);
      header.biWidth = b->width;
      // A top-down DIB reports a negative height, as BITMAPINFOHEADER expects.
      header.biHeight = b->top_down ? -b->height : b->height;
      header.biPlanes = 1;
      header.biBitCount = b->bits_per_pixel;
      header.biCompression = b->compression;
      header.biSizeImage = static_cast<DWORD>(b->pixels.size());
      header.biClrUsed = static_cast<DWORD>(b->color_table.size());
      // Masks are copied only for BI_BITFIELDS; otherwise dsBitfields stays zeroed.
      if (b->compression == BI_BITFIELDS) std::copy(b->masks, b->masks + 3, section.dsBitfields);
      std::memcpy(buffer, &section, sizeof section);
      return sizeof(DIBSECTION);
    }
    std::memcpy(buffer, &info, sizeof info);
    return sizeof(BITMAP);
  }
  if (const Palette* p = d.find<Palette>(object)) {
    if (buffer == nullptr) return sizeof(WORD);
    if (bytes < static_cast<int>(sizeof(WORD))) return 0;
    // A palette reports only its entry count, written as a WORD.
    const WORD count = static_cast<WORD>(p->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return sizeof(WORD);
  }
  // Any other handle, brushes and fonts included, fails with ERROR_INVALID_HANDLE.
  platform::core::set_last_error(ERROR_INVALID_HANDLE);
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<Brush>();
  // The top byte is cleared, so only the red, green and blue bytes are kept.
  brush->color = color & 0x00FFFFFF;
  return desktop().add<HBRUSH>(std::move(brush));
}
