// Block copies: BitBlt from a memory DC's bitmap into another bitmap or onto
// a window, converting rows between formats, cut to the source picture, the
// destination and, on a window, to where its DC may draw.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/kernel.h"
#include "platform/core/window/window_objects.h"
#include "platform/win32.h"

using platform::core::Bitmap;
using platform::core::Desktop;
using platform::core::desktop;
using platform::core::DeviceContext;
using platform::core::DibImage;
using platform::core::Region;

namespace {

// The part of `wanted` (destination coordinates) inside `bounds`, and the
// source shifted with it.
bool cut(RECT& wanted, POINT& source, const RECT& bounds) {
  RECT inside;
  if (!IntersectRect(&inside, &wanted, &bounds)) return false;
  source.x += inside.left - wanted.left;
  source.y += inside.top - wanted.top;
  wanted = inside;
  return true;
}

// Onto a window: each part of the area through a 32-bit picture of its own.
void blit_to_window(const Bitmap& from, const platform::core::Window& window, const Region& area, POINT offset) {
  for (const RECT& part : area.rects()) {
    const LONG width = part.right - part.left;
    const LONG height = part.bottom - part.top;
    DWORD error = 0;
    std::optional<DibImage> pixels = platform::core::make_dib(width, -height, 32, BI_RGB, nullptr, {}, error);
    if (!pixels) continue;
    platform::core::copy_pixels(from, part.left + offset.x, part.top + offset.y, *pixels, 0, 0, width, height);
    desktop().driver().put_image(window.native, part.left, part.top, width, height,
                                 reinterpret_cast<const std::uint32_t*>(pixels->pixels.data()), width, false);
  }
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop) {
  Desktop& d = desktop();
  const DeviceContext* to = d.find<DeviceContext>(dest);
  const Bitmap* from = platform::core::selected_bitmap(source);
  if (to == nullptr || from == nullptr || rop != SRCCOPY) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (width <= 0 || height <= 0) return TRUE;
  RECT target{x, y, x + width, y + height};
  POINT at{source_x, source_y};
  // Source pixels outside the picture are not copied; nor is what they cover.
  RECT in_source{target.left - at.x, target.top - at.y, target.left - at.x + from->width,
                 target.top - at.y + from->height};
  if (!cut(target, at, in_source)) return TRUE;
  if (to->memory) {
    Bitmap* into = d.find<Bitmap>(to->bitmap);
    if (into == nullptr) return FALSE;
    if (!cut(target, at, RECT{0, 0, into->width, into->height})) return TRUE;
    const LONG w = target.right - target.left;
    const LONG h = target.bottom - target.top;
    if (from != into) {
      platform::core::copy_pixels(*from, at.x, at.y, *into, target.left, target.top, w, h);
      return TRUE;
    }
    // Within one picture the areas may overlap: the source is set aside first.
    DWORD error = 0;
    std::optional<DibImage> area = platform::core::make_dib(w, -h, from->bits_per_pixel, from->compression,
                                                            from->masks, from->color_table, error);
    if (!area) {
      platform::core::set_last_error(error);
      return FALSE;
    }
    platform::core::copy_pixels(*from, at.x, at.y, *area, 0, 0, w, h);
    platform::core::copy_pixels(*area, 0, 0, *into, target.left, target.top, w, h);
    return TRUE;
  }
  std::optional<Region> area = platform::core::drawable_area(*to);
  if (!area) return FALSE;
  area->intersect(Region(target));
  blit_to_window(*from, *d.window(to->window), *area, POINT{at.x - target.left, at.y - target.top});
  return TRUE;
}
