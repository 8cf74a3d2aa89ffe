// Palettes, as they behave on a true-colour display: made, selected,
// realised and read back, and changing no colour (a DIB's own colour table
// decides its colours).
#include <algorithm>
#include <utility>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/kernel.h"
#include "platform/win32.h"

using platform::core::desktop;
using platform::core::DeviceContext;
using platform::core::Palette;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_unique<Palette>();
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return desktop().add<HPALETTE>(std::move(object));
}

HPALETTE CreateHalftonePalette(HDC hdc) {
  if (desktop().find<DeviceContext>(hdc) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // 256 entries: the first ten static colours, a 6 x 6 x 6 cube, a ramp of
  // twenty greys, the last ten static colours.
  auto object = std::make_unique<Palette>();
  const auto& statics = desktop().find<Palette>(GetStockObject(DEFAULT_PALETTE))->entries;
  object->entries.assign(statics.begin(), statics.begin() + 10);
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        object->entries.push_back({static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
      }
    }
  }
  for (int i = 1; i <= 20; ++i) {
    const auto level = static_cast<BYTE>(i * 255 / 21);
    object->entries.push_back({level, level, level, 0});
  }
  object->entries.insert(object->entries.end(), statics.end() - 10, statics.end());
  return desktop().add<HPALETTE>(std::move(object));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL /*force_background*/) {
  // Foreground or background realisation differ only on a palette display.
  DeviceContext* dc = desktop().find<DeviceContext>(hdc);
  if (dc == nullptr || desktop().find<Palette>(palette) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return std::exchange(dc->palette, palette);
}

UINT RealizePalette(HDC hdc) {
  // A true-colour display has no system palette to map entries into.
  if (desktop().find<DeviceContext>(hdc) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  return 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  const Palette* p = desktop().find<Palette>(palette);
  if (p == nullptr) return 0;
  if (entries == nullptr) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  const UINT copied = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy_n(p->entries.begin() + start, copied, entries);
  return copied;
}
