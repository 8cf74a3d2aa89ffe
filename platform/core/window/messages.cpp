// Sending, posting and taking messages. A sent message is a direct, nested
// call of the window procedure; posted and hardware messages wait in the
// queue; paint messages are made from update areas when nothing else waits.
#include <cstdio>
#include <cstdlib>

#include "platform/core/desktop.h"
#include "platform/core/kernel.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::Desktop;
using platform::core::desktop;
using platform::core::Window;
using platform::core::window_events;

namespace platform::core {

// Returns 0 when the handle is unknown or has no procedure; nothing is queued, so the procedure
// runs on the caller's stack before this returns.
LRESULT send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const Window* w = desktop().window(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hwnd, message, wparam, lparam);
}

}  // namespace platform::core

namespace {

// Depth-first, a window before its children, children in z-order with the top first. A window
// qualifies only when the filter allows it, its update area is non-empty and the desktop shows it;
// a hidden or filtered-out parent still has its children searched.
HWND window_needing_paint(HWND hwnd, HWND filter) {
  const Window* w = desktop().window(hwnd);
  if (w == nullptr) return nullptr;
  const bool allowed = filter == nullptr || filter == hwnd || desktop().is_descendant(filter, hwnd);
  if (allowed && !w->update.empty() && desktop().shown(w)) return hwnd;
  for (HWND child : w->children) {
    if (HWND found = window_needing_paint(child, filter)) return found;
  }
  return nullptr;
}

// SORVEL_OBJECT_COUNT_LOG names a file to which the pump appends the number
// of objects behind handles whenever it has changed: a soak run watches a
// program's handles from outside, counted on the thread that owns them.
void log_object_count(Desktop& d) {
  const char* const path = std::getenv("SORVEL_OBJECT_COUNT_LOG");
  // Writes only when the count differs from the last one logged: counts 40, 40, 41 write 40 and
  // 41. A failed open still records the count as logged.
  if (path == nullptr || *path == '\0' || d.objects.size() == d.logged_object_count) return;
  d.logged_object_count = d.objects.size();
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%zu\n", d.logged_object_count);
    std::fclose(file);
  }
}

bool peek(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  Desktop& d = desktop();
  log_object_count(d);
  // Polling first lets fresh driver events reach the queue before it is searched.
  d.driver().poll(window_events());
  MSG found;
  if (d.queue.take(&found, filter, first, last, remove)) {
    // Key state follows only removed messages, so peeking does not apply a key twice.
    if (remove) platform::core::track_key_state(found);
    *msg = found;
    return true;
  }
  // WM_PAINT is made only when nothing is queued and the range includes it, never for the
  // no-window filter. Nothing is taken off: the window keeps being found until BeginPaint or
  // ValidateRect empties its update area.
  if (filter != reinterpret_cast<HWND>(-1) && ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last))) {
    for (HWND top : d.top_levels) {
      if (HWND hwnd = window_needing_paint(top, filter)) {
        POINT cursor{};
        *msg = MSG{hwnd, WM_PAINT, 0, 0, GetTickCount(), cursor};
        return true;
      }
    }
  }
  return false;
}

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (desktop().window(hwnd) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return platform::core::send(hwnd, msg, wparam, lparam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return proc != nullptr ? proc(hwnd, msg, wparam, lparam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A null window is allowed; the message is queued with no window and is seen only through a null
  // or -1 filter.
  if (hwnd != nullptr && desktop().window(hwnd) == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT cursor{};
  desktop().queue.post(MSG{hwnd, msg, wparam, lparam, GetTickCount(), cursor});
  return TRUE;
}

void PostQuitMessage(int exit_code) { desktop().queue.post_quit(exit_code); }

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (msg == nullptr) return FALSE;
  return peek(msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (msg == nullptr) return -1;
  Desktop& d = desktop();
  while (!peek(msg, hwnd, filter_min, filter_max, true)) d.driver().wait(platform::core::window_events(), -1);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
  Desktop& d = desktop();
  MSG msg;
  // Returns at once when anything, paint included, is waiting.
  if (!peek(&msg, nullptr, 0, 0, false)) d.driver().wait(platform::core::window_events(), -1);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  const bool key_down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool key_up = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  // Any key message returns TRUE, even one that makes no character.
  if (!key_down && !key_up) return FALSE;
  if (key_down) {
    Desktop& d = desktop();
    // Bits 16 to 24 of lParam: the scan code together with its extended-key bit.
    const UINT scan_code = static_cast<UINT>((msg->lParam >> 16) & 0x1FF);
    const int character = d.driver().key_to_char(static_cast<UINT>(msg->wParam), scan_code, d.key_state);
    if (character != 0) {
      const UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
      // Put at the front so the character is taken before anything posted earlier; only its low
      // byte is kept.
      d.queue.post_front(MSG{msg->hwnd, char_message, static_cast<WPARAM>(character & 0xFF), msg->lParam, msg->time,
                             msg->pt});
    }
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  // Messages with no window, such as WM_QUIT or thread posts, are not delivered and return 0.
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  const Window* w = desktop().window(msg->hwnd);
  if (w == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return platform::core::send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
