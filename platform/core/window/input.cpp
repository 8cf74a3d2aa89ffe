// Where the pointer is and which keys are down.
#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::desktop;

namespace platform::core {

// The key state the platform keeps in step with the messages taken off the
// queue, which TranslateMessage and GetKeyState read.
void track_key_state(const MSG& m) {
  BYTE* state = desktop().key_state;
  auto set_down = [state](int vk, bool down) {
    // The 0x01 bit flips only on the change from up to down, so repeated key-down messages while a
    // key is held do not toggle it again. The 0x80 bit then records whether the key is held.
    if (down && (state[vk] & 0x80) == 0) state[vk] ^= 0x01;  // toggles on each press
    state[vk] = static_cast<BYTE>(down ? (state[vk] | 0x80) : (state[vk] & ~0x80));
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
      // Only the low byte of wParam is used as the key index, which keeps it inside the 256-entry
      // state.
      const int vk = static_cast<int>(m.wParam & 0xFF);
      set_down(vk, down);
      const bool extended = (m.lParam & KF_EXTENDED_BIT) != 0;
      // For Shift, the scan code in lParam bits 16 to 23 decides: 0x36 selects the right-hand
      // entry and any other value the left. Control and Alt use the extended bit instead.
      if (vk == VK_SHIFT) set_down(((m.lParam >> 16) & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT, down);
      if (vk == VK_CONTROL) set_down(extended ? VK_RCONTROL : VK_LCONTROL, down);
      if (vk == VK_MENU) set_down(extended ? VK_RMENU : VK_LMENU, down);
      break;
    }
    // Mouse buttons live in the same table, so GetKeyState reports them too.
    case WM_LBUTTONDOWN:
      set_down(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      set_down(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
      set_down(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      set_down(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
      set_down(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      set_down(VK_MBUTTON, false);
      break;
    default:
      break;
  }
}

}  // namespace platform::core

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = desktop().driver().cursor_position();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  desktop().driver().set_cursor_position({x, y});
  return TRUE;
}

SHORT GetKeyState(int virtual_key) {
  // Out-of-range keys read as up and not toggled. The result has 0x8000 while the key is down and
  // 1 while it is toggled. Example: a held, toggled key gives 0x8001, which is negative as a
  // SHORT.
  if (virtual_key < 0 || virtual_key > 255) return 0;
  const BYTE state = desktop().key_state[virtual_key];
  return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtual_key) {
  // Only the held bit of the tracked state is kept, so the result follows the messages already
  // taken off the queue.
  return static_cast<SHORT>(static_cast<unsigned short>(GetKeyState(virtual_key)) & 0x8000);
}
