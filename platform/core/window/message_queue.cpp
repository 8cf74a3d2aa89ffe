/*
 * Keeps pending messages in two first-in, first-out deques, one for posted messages and one for
 * hardware input, plus a pending-quit flag and its code. take looks in posted first, then at the
 * quit flag, then in input, so posted messages and quit come before input. discard drops one
 * window's messages from both deques.
 */
#include "platform/core/window/message_queue.h"

#include <algorithm>

#include "platform/core/desktop.h"
#include "platform/win32.h"

namespace platform::core {

void MessageQueue::post_input(const MSG& message) {
  // Coalesces only when the newest input is a move for the same window with the same wParam: move,
  // move leaves one; move, button down, move keeps three.
  if (message.message == WM_MOUSEMOVE && !input_.empty()) {
    MSG& last = input_.back();
    if (last.message == WM_MOUSEMOVE && last.hwnd == message.hwnd && last.wParam == message.wParam) {
      last = message;
      return;
    }
  }
  input_.push_back(message);
}

namespace {

// A filter of -1 accepts only messages with no window; null accepts any; otherwise the window
// itself or a descendant. A range of 0, 0 accepts every message, else first to last inclusive.
bool passes(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd != nullptr) return false;
  } else if (filter != nullptr && m.hwnd != filter && !desktop().is_descendant(filter, m.hwnd)) {
    return false;
  }
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

bool take_from(std::deque<MSG>& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!passes(*it, filter, first, last)) continue;
    *out = *it;
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

}  // namespace

bool MessageQueue::take(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  if (take_from(posted_, out, filter, first, last, remove)) return true;
  // Quit has no window, so only a null or -1 filter sees it; removing reports it once, while a
  // peek leaves it pending.
  if (quit_pending_ && (filter == nullptr || filter == reinterpret_cast<HWND>(-1)) &&
      ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quit_code_), 0, GetTickCount(), {}};
    if (remove) quit_pending_ = false;
    return true;
  }
  return take_from(input_, out, filter, first, last, remove);
}

void MessageQueue::discard(HWND hwnd) {
  auto for_window = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(), for_window), posted_.end());
  input_.erase(std::remove_if(input_.begin(), input_.end(), for_window), input_.end());
}

}  // namespace platform::core
