// The frame loop of a program on the library's window, for tests that run
// the real CREATEOGLWINDOW: clear, one message through SETGLMSG, swap.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/win32.h"
#include "tests/support/eventually.h"

namespace sorvel::testing {

void frame();
// Frames until `done` says so; false when `timeout` passed first.
bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);
// Frames until everything the server has sent so far is handled.
void frames_until_idle();

// A message as the program's GETINPUTCOMMAND receives it.
struct Command {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Command&) const = default;
};
// A GETINPUTCOMMAND that keeps what it receives in recorded_commands() and answers 1.
LRESULT record_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
std::vector<Command>& recorded_commands();

}  // namespace sorvel::testing
