// Update areas and paint cycles.
#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/kernel.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::Desktop;
using platform::core::desktop;
using platform::core::DeviceContext;
using platform::core::send;
using platform::core::Window;

namespace platform::core {

// Clips the area to the client rectangle at the origin: a 100 by 50 client and area {90, 40, 200,
// 80} add {90, 40, 100, 50}. An area wholly outside adds nothing and leaves the erase flag as it
// was.
void invalidate(Window& w, const RECT* area, bool erase) {
  const RECT client{0, 0, w.client_width(), w.client_height()};
  RECT part = client;
  if (area != nullptr && !IntersectRect(&part, area, &client)) return;
  w.update.unite(part);
  if (erase) w.erase_pending = true;
}

}  // namespace platform::core

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = desktop().window(hwnd);
  if (w == nullptr || paint == nullptr) return nullptr;
  // Read before the flag is cleared; the DC is made from the update region before that region is
  // cleared.
  const bool erase = w->erase_pending;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = w->update.bounds();
  paint->hdc = platform::core::new_window_dc(hwnd, &w->update);
  w->update.clear();
  w->erase_pending = false;
  // fErase tells the painter to erase itself when WM_ERASEBKGND returned 0.
  if (erase) paint->fErase = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  const DeviceContext* dc = desktop().find<DeviceContext>(paint->hdc);
  // Only a DC made for painting is freed here; the driver is flushed in any case.
  if (dc != nullptr && dc->painting) platform::core::free_dc(paint->hdc);
  desktop().driver().flush();
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Desktop& d = desktop();
  if (hwnd == nullptr) {
    // A null window invalidates every top-level window whole.
    for (HWND top : d.top_levels) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  Window* w = d.window(hwnd);
  if (w == nullptr) return FALSE;
  platform::core::invalidate(*w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = desktop().window(hwnd);
  if (w == nullptr) return FALSE;
  // A null rectangle validates everything and cancels the pending erase; a rectangle only
  // subtracts and leaves the erase pending.
  if (rect == nullptr) {
    w->update.clear();
    w->erase_pending = false;
  } else {
    w->update.subtract(platform::core::Region(*rect));
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = desktop().window(hwnd);
  if (w == nullptr) return FALSE;
  if (rect != nullptr) *rect = w->update.bounds();
  if (erase && w->erase_pending && !w->update.empty()) {
    const HDC hdc = GetDC(hwnd);
    // The erase stays pending if the handler returns 0; the window is looked up again because the
    // handler may destroy it.
    w->erase_pending = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    ReleaseDC(hwnd, hdc);
    if ((w = desktop().window(hwnd)) == nullptr) return FALSE;
  }
  return w->update.empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  const Window* w = desktop().window(hwnd);
  if (w == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Paints at once by a direct send, bypassing the queue, and only when the window's own visible
  // flag is set.
  if (!w->update.empty() && w->visible) send(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
