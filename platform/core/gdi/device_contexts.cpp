// Device contexts: those of windows, memory DCs, and what is selected into them.
#include <algorithm>
#include <utility>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/kernel.h"
#include "platform/win32.h"

using platform::core::Bitmap;
using platform::core::Desktop;
using platform::core::desktop;
using platform::core::DeviceContext;

namespace platform::core {

HDC new_window_dc(HWND hwnd, const Region* paint_area) {
  auto dc = std::make_unique<DeviceContext>();
  dc->window = hwnd;
  // A paint area marks a DC handed out for painting; ReleaseDC refuses those.
  dc->painting = paint_area != nullptr;
  if (paint_area != nullptr) dc->paint_area = *paint_area;
  dc->brush = GetStockObject(WHITE_BRUSH);
  dc->pen = GetStockObject(BLACK_PEN);
  dc->font = GetStockObject(DEFAULT_GUI_FONT);
  dc->palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  const HDC hdc = desktop().add<HDC>(std::move(dc));
  // window_dcs lets release_window_dcs find every DC of a window when that window goes.
  desktop().window_dcs.push_back(hdc);
  return hdc;
}

void free_dc(HDC hdc) {
  // The handle leaves both the window list and the object table.
  std::erase(desktop().window_dcs, hdc);
  desktop().remove(hdc);
}

void release_window_dcs(HWND hwnd) {
  Desktop& d = desktop();
  auto& dcs = d.window_dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    const DeviceContext* dc = d.find<DeviceContext>(*it);
    // Entries whose DC is already gone from the table are dropped from the list as well. erase
    // returns the next entry, so the iterator stays valid.
    if (dc == nullptr || dc->window == hwnd) {
      if (dc != nullptr) d.remove(*it);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::core

HDC GetDC(HWND hwnd) {
  // A null hwnd is accepted and gives a DC with no window.
  if (hwnd != nullptr && desktop().window(hwnd) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return platform::core::new_window_dc(hwnd, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  const DeviceContext* dc = desktop().find<DeviceContext>(hdc);
  // Only DCs from GetDC pass, and only with the hwnd they were made for. Memory DCs, painting DCs
  // and mismatched windows return 0 and stay alive.
  if (dc == nullptr || dc->memory || dc->painting || dc->window != hwnd) return 0;
  platform::core::free_dc(hdc);
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  Desktop& d = desktop();
  if (hdc != nullptr && d.find<DeviceContext>(hdc) == nullptr) return nullptr;
  // The stock bitmap is made once and shared by every memory DC. Being permanent, SelectObject
  // never marks it as selected into one DC, so many DCs may hold it at once.
  if (d.stock_bitmap == nullptr) {
    // The 1 x 1 monochrome bitmap a new memory device context holds.
    const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    d.stock_bitmap = platform::core::new_dib_section(1, 1, 1, BI_RGB, nullptr, mono);
    Bitmap* stock = d.find<Bitmap>(d.stock_bitmap);
    stock->permanent = true;
    stock->dib_section = false;  // a device bitmap: no colour table to read
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  dc->bitmap = d.stock_bitmap;
  dc->brush = GetStockObject(WHITE_BRUSH);
  dc->pen = GetStockObject(BLACK_PEN);
  dc->font = GetStockObject(DEFAULT_GUI_FONT);
  dc->palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  return d.add<HDC>(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  Desktop& d = desktop();
  DeviceContext* dc = d.find<DeviceContext>(hdc);
  if (dc == nullptr || !dc->memory) return FALSE;
  // The DC's bitmap is not deleted, only freed so that another DC may select it.
  if (auto* bitmap = d.find<Bitmap>(dc->bitmap); bitmap != nullptr && bitmap->selected_into == hdc) {
    bitmap->selected_into = nullptr;
  }
  d.remove(hdc);
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  const DeviceContext* dc = desktop().find<DeviceContext>(hdc);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_BITMAP: return dc->bitmap;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_PEN: return dc->pen;
    case OBJ_FONT: return dc->font;
    case OBJ_PAL: return dc->palette;
    default: return nullptr;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  Desktop& d = desktop();
  DeviceContext* dc = d.find<DeviceContext>(hdc);
  const platform::core::Object* o = d.objects.find(reinterpret_cast<std::uintptr_t>(object));
  if (dc == nullptr || o == nullptr) return nullptr;
  switch (o->kind()) {
    case platform::core::Kind::kBitmap: {
      auto* bitmap = d.find<Bitmap>(object);
      // A bitmap goes only into a memory DC, and not while another DC holds it. Selecting it again
      // into the DC that holds it is allowed.
      if (!dc->memory || (bitmap->selected_into != nullptr && bitmap->selected_into != hdc)) return nullptr;
      // The previously held bitmap is released before the new one is marked, so each bitmap is
      // marked as held by at most one DC.
      if (auto* old = d.find<Bitmap>(dc->bitmap)) old->selected_into = nullptr;
      if (!bitmap->permanent) bitmap->selected_into = hdc;
      return std::exchange(dc->bitmap, object);
    }
    case platform::core::Kind::kBrush:
      return std::exchange(dc->brush, object);
    case platform::core::Kind::kPen:
      return std::exchange(dc->pen, object);
    case platform::core::Kind::kFont:
      return std::exchange(dc->font, object);
    case platform::core::Kind::kRegion:
      // Regions are not stored in the DC; the call only answers SIMPLEREGION. Palettes and other
      // kinds return null.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(SIMPLEREGION));
    default:
      return nullptr;
  }
}
