// Capture, the keyboard focus, and activation of top-level windows.
#include <algorithm>

#include "platform/core/desktop.h"
#include "platform/core/kernel.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::Desktop;
using platform::core::desktop;
using platform::core::send;
using platform::core::Window;

namespace platform::core {

// Brings a live top-level window to the front of the z-order list and makes it foreground. Then,
// only if it was not already active, it sends WM_ACTIVATE: first WA_INACTIVE to the previous
// window if that still exists, then WA_ACTIVE to the new one. d.active is updated before either
// send, so handlers see the new state.
void activate(HWND top_level) {
  Desktop& d = desktop();
  Window* w = d.window(top_level);
  if (w == nullptr || w->is_child() || w->destroying) return;
  auto& order = d.top_levels;
  if (auto it = std::find(order.begin(), order.end(), top_level); it != order.end()) {
    order.erase(it);
    order.insert(order.begin(), top_level);
  }
  d.foreground = top_level;
  if (d.active == top_level) return;
  const HWND previous = d.active;
  d.active = top_level;
  if (previous != nullptr && d.window(previous) != nullptr) {
    send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top_level));
  }
  send(top_level, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
}

void drop_focus_inside(HWND hwnd) {
  Desktop& d = desktop();
  // Acts only when the focus is the window itself or inside it. The focus is cleared before
  // WM_KILLFOCUS goes out, so the handler sees no focus.
  if (d.focus == nullptr || (d.focus != hwnd && !d.is_descendant(hwnd, d.focus))) return;
  const HWND lost = d.focus;
  d.focus = nullptr;
  send(lost, WM_KILLFOCUS, 0, 0);
}

// Used for a window that is leaving. It clears that window from foreground. If the window was
// active, it drops the focus inside it and activates the first visible, living top-level window in
// z-order, telling the driver too. With no such window, nothing stays active.
void pass_activation(HWND leaving) {
  Desktop& d = desktop();
  if (d.foreground == leaving) d.foreground = nullptr;
  if (d.active != leaving) return;
  d.active = nullptr;
  drop_focus_inside(leaving);
  for (HWND next : d.top_levels) {
    const Window* w = d.window(next);
    if (next != leaving && w != nullptr && w->visible && !w->destroying) {
      activate(next);
      d.driver().activate_window(w->native);
      return;
    }
  }
}

}  // namespace platform::core

HWND SetCapture(HWND hwnd) {
  Desktop& d = desktop();
  const HWND previous = d.capture;
  const Window* w = d.window(hwnd);
  // An unknown window leaves capture unchanged and returns the current holder.
  if (w == nullptr) return previous;
  d.capture = hwnd;
  d.driver().grab_pointer(w->native);
  // The old holder is told after the grab has moved, with the new holder in lparam. Capturing the
  // same window again sends nothing.
  if (previous != nullptr && previous != hwnd) send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  Desktop& d = desktop();
  const HWND previous = d.capture;
  if (previous == nullptr) return TRUE;
  d.capture = nullptr;
  d.driver().ungrab_pointer();
  send(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return desktop().capture; }

HWND SetFocus(HWND hwnd) {
  Desktop& d = desktop();
  const HWND previous = d.focus;
  // A null window just clears the focus, telling the old holder.
  if (hwnd == nullptr) {
    d.focus = nullptr;
    if (previous != nullptr) send(previous, WM_KILLFOCUS, 0, 0);
    return previous;
  }
  const Window* w = d.window(hwnd);
  // Disabled or unknown windows cannot take focus.
  if (w == nullptr || !w->enabled) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (previous == hwnd) return previous;
  const HWND top = d.top_level_of(hwnd);
  // Focusing a window in another top-level window activates that top level first. Its WM_ACTIVATE
  // handler may set the focus itself, so the focus is read again afterwards.
  if (d.active != top) platform::core::activate(top);
  const HWND before = d.focus;
  // If activation already gave hwnd the focus, nothing more is sent.
  if (before == hwnd) return previous;
  d.focus = hwnd;
  if (before != nullptr) send(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A WM_KILLFOCUS handler may move the focus elsewhere, so WM_SETFOCUS goes out only if hwnd
  // still holds it.
  if (d.focus == hwnd) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
  // Returns the focus from before the call, not the one activation may have set.
  return previous;
}

HWND GetFocus() { return desktop().focus; }
HWND GetActiveWindow() { return desktop().active; }
HWND GetForegroundWindow() { return desktop().foreground; }

BOOL SetForegroundWindow(HWND hwnd) {
  Desktop& d = desktop();
  // Any window, children included, brings its top-level window forward.
  const HWND top = d.top_level_of(hwnd);
  const Window* w = d.window(top);
  if (w == nullptr) return FALSE;
  platform::core::activate(top);
  d.driver().activate_window(w->native);
  return TRUE;
}
