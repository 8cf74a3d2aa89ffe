/*
 * Imitates a program's frame loop on the library's window. Each frame clears the colour buffer,
 * pumps one message through SETGLMSG and swaps DCWINDOW. The helpers repeat frames until a
 * condition holds or the queue is empty. record_command appends every GETINPUTCOMMAND call to one
 * vector that lasts for the whole process.
 */
#include "tests/sorvel/window/frame_loop.h"

#include <GL/gl.h>

#include <thread>

#include "sorvel/sorvel.h"

namespace sorvel::testing {

void frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  SwapBuffers(DCWINDOW);
}

bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // The deadline is checked only after done() has failed. So a condition that is already true
    // returns true, even with a zero timeout.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    frame();
    // The 1 ms pause keeps the loop from spinning while it waits for input from another process.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void frames_until_idle() {
  POINT ignored;
  GetCursorPos(&ignored);  // a round trip: what the server sent is here now
  MSG waiting;
  while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) frame();
}

LRESULT record_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  recorded_commands().push_back({window, message, wparam, lparam});
  return 1;
}

std::vector<Command>& recorded_commands() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace sorvel::testing
