// The default processing of window messages.
#include <algorithm>
#include <cstring>

#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::desktop;
using platform::core::send;
using platform::core::Window;

namespace {

// Reads the held bit that track_key_state sets in the shared key state while a key is down.
bool shift_down() { return (desktop().key_state[VK_SHIFT] & 0x80) != 0; }

LRESULT context_menu_from_keyboard(HWND hwnd) {
  // The keyboard's context menu carries the position -1, -1.
  send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  return 0;
}

// Fills the whole client area with the class brush and returns 1 to say it erased. With no window,
// no class or no brush, it returns 0.
LRESULT erase_background(HWND hwnd, HDC hdc) {
  const Window* w = desktop().window(hwnd);
  if (w == nullptr || w->window_class == nullptr || w->window_class->background == nullptr) return 0;
  RECT client{0, 0, w->client_width(), w->client_height()};
  FillRect(hdc, &client, w->window_class->background);
  return 1;
}

void set_title(HWND hwnd, LPCSTR text) {
  Window* w = desktop().window(hwnd);
  if (w == nullptr) return;
  // A null text clears the title. The driver is told as well, so the native window shows the same
  // string.
  w->title = text != nullptr ? text : "";
  desktop().driver().set_title(w->native, w->title);
}

}  // namespace

namespace platform::core {

// Copies at most capacity - 1 bytes, always adds a terminator, and returns the count without it.
// Example: a 10-character title into a 4-byte buffer copies 3 bytes plus the terminator and
// returns 3. A null buffer or zero capacity copies nothing and returns 0.
LRESULT copy_text(std::string_view text, WPARAM capacity, LPARAM buffer) {
  auto* into = reinterpret_cast<char*>(buffer);
  if (into == nullptr || capacity == 0) return 0;
  const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
  std::memcpy(into, text.data(), count);
  into[count] = '\0';
  return static_cast<LRESULT>(count);
}

}  // namespace platform::core

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = desktop().window(hwnd);
  // Messages for handles the desktop does not know get 0.
  if (w == nullptr) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      // An integer-valued name is not a string and is ignored. Returning TRUE lets creation go on
      // either way.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        set_title(hwnd, create->lpszName);
      }
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The bare BeginPaint and EndPaint pair answers the paint request even for windows that draw
      // nothing.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return erase_background(hwnd, reinterpret_cast<HDC>(wparam));
    case WM_SETTEXT:
      set_title(hwnd, reinterpret_cast<LPCSTR>(lparam));
      return TRUE;
    case WM_GETTEXT:
      return platform::core::copy_text(w->title, wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->title.size());
    case WM_ACTIVATE:
      // Activation moves the focus to this window unless the window is minimized or the focus
      // already sits on it or on one of its descendants.
      if (LOWORD(wparam) != WA_INACTIVE && !w->minimized) {
        const HWND focus = desktop().focus;
        if (focus != hwnd && !desktop().is_descendant(hwnd, focus)) SetFocus(hwnd);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT screen{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      // WM_CONTEXTMENU carries screen coordinates, so the client point is converted. Each
      // coordinate is cut to 16 bits when packed into lparam.
      ClientToScreen(hwnd, &screen);
      send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
           MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      return 0;
    }
    case WM_CONTEXTMENU:
      // An unhandled context menu is passed up the parent chain until a top-level window returns
      // 0.
      if (w->is_child()) return send(w->parent, msg, wparam, lparam);
      return 0;
    case WM_KEYUP:
      if (wparam == VK_APPS) return context_menu_from_keyboard(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the top-level window to close, not the child that received the key.
      if (wparam == VK_F4 && (lparam & KF_ALTDOWN_BIT) != 0) {
        send(desktop().top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wparam == VK_F10 && shift_down()) {
        return context_menu_from_keyboard(hwnd);
      }
      return 0;
    case WM_SYSCOMMAND:
      // Screen saver and monitor power-off are not ours to stop: they pass.
      if ((wparam & 0xFFF0) == SC_CLOSE) send(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_NCHITTEST:
      return 1;  // HTCLIENT
    default:
      return 0;
  }
}
