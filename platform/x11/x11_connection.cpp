/*
 * Opens the X display: null at once when DISPLAY is unset or empty, otherwise the connection is
 * retried until the patience runs out.
 */
#include "platform/x11/x11_connection.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace platform::x11 {

Display* open_display_retrying(const std::function<Display*()>& attempt, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::chrono::milliseconds pause(1);
  for (;;) {
    if (Display* display = attempt()) return display;
    // Gives up before a sleep would pass the deadline; the pauses run 1, 2, 4, 8, 16, 32 ms, then
    // 50 ms each.
    if (std::chrono::steady_clock::now() + pause > deadline) return nullptr;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

Display* open_display() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  return open_display_retrying([] { return XOpenDisplay(nullptr); });
}

}  // namespace platform::x11
