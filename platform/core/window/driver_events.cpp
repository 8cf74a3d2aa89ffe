// What the display driver reports, made into the window room's messages
// and update areas.
#include <cstdio>

#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

namespace platform::core {
namespace {

bool is_key_message(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

class WindowEvents final : public EventSink {
 public:
  void input(const MSG& message) override {
    Desktop& d = desktop();
    MSG routed = message;
    // Keys go to the focus window, as the display only knows the top level.
    if (is_key_message(message.message) && d.focus != nullptr && d.window(d.focus) != nullptr) {
      routed.hwnd = d.focus;
    }
    const Window* target = d.window(routed.hwnd);
    if (target == nullptr) return;
    for (const Window* w = target; w != nullptr; w = w->is_child() ? d.window(w->parent) : nullptr) {
      if (!w->enabled) return;  // a disabled window takes no input
    }
    d.queue.post_input(routed);
  }

  void expose(HWND hwnd, const RECT& area) override {
    if (Window* w = desktop().window(hwnd)) invalidate(*w, &area, true);
  }

  void close_request(HWND hwnd) override {
    Desktop& d = desktop();
    if (d.window(hwnd) != nullptr) d.queue.post(MSG{hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, GetTickCount(), {}});
  }

  void moved(HWND hwnd, POINT window_origin) override {
    Window* w = desktop().window(hwnd);
    if (w == nullptr || w->is_child()) return;
    const LONG dx = window_origin.x - w->rect.left;
    const LONG dy = window_origin.y - w->rect.top;
    if (dx == 0 && dy == 0) return;
    OffsetRect(&w->rect, dx, dy);
    OffsetRect(&w->client, dx, dy);
    send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
  }

  void focus_changed(HWND hwnd, bool has_focus) override {
    Desktop& d = desktop();
    if (d.window(hwnd) == nullptr) return;
    if (has_focus) {
      activate(hwnd);
      d.foreground = hwnd;
      return;
    }
    if (d.foreground == hwnd) d.foreground = nullptr;
    if (d.active != hwnd) return;  // focus moved between our own windows
    d.active = nullptr;
    send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    drop_focus_inside(hwnd);
  }

  void display_lost() override {
    std::fputs("sorvel: the connection to the display was lost; ending.\n", stderr);
    ExitProcess(0);
  }
};

}  // namespace

EventSink& window_events() {
  static WindowEvents events;  // no state of its own
  return events;
}

}  // namespace platform::core
