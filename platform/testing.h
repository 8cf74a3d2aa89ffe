// Hooks for tests and for programs that embed the layer: answer message
// boxes in code, and run without a display.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win32/types.h"

namespace platform::testing {

struct MessageBoxCall {
  HWND owner;
  std::string text;     // Windows-1252 bytes, as given
  std::string caption;
  UINT type;
};

// Every MessageBoxA goes to `handler` instead of the screen or terminal and
// returns what it returns; an empty handler restores the real boxes.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void set_message_box_handler(MessageBoxHandler handler);

// A fresh desktop: every window, object, class and queued message of the
// layer goes (no window procedure is called) and so does its display
// connection. The next call of the layer starts from nothing.
void reset_desktop();

// Windows that exist in memory only, with no display and no GL: for fast
// tests of the window system. Call before anything else of the layer.
void use_headless_display();

// No display at all, as on a machine without one: windows cannot be made
// and message boxes go to the terminal (or the handler).
void use_no_display();

// Queues a hardware message (key or mouse) as the display driver would.
void inject_input(const MSG& message);

// Refuses every pixel block and global memory block larger than `bytes`
// from now on, as if memory had run out; `bytes` of SIZE_MAX lifts it.
void limit_allocations(std::size_t bytes);

// How many objects the layer holds behind handles (windows, DCs, bitmaps,
// regions, cursors...): for tests that look for leaks.
std::size_t live_objects();

}  // namespace platform::testing
