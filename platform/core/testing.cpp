/*
 * Test hooks that work on the shared desktop. They reset it, swap its display driver for a null
 * driver with or without a screen, and feed input through the same sink that driver events use.
 * They also count live objects and cap pixel buffer allocations.
 */
#include "platform/testing.h"

#include "platform/core/desktop.h"
#include "platform/core/pixel_buffer.h"
#include "platform/core/window/windowing.h"

namespace platform::testing {

void reset_desktop() { core::Desktop::reset(); }

void use_headless_display() { core::desktop().set_driver(make_null_driver(true)); }

void use_no_display() { core::desktop().set_driver(make_null_driver(false)); }

void inject_input(const MSG& message) { core::window_events().input(message); }

std::size_t live_objects() { return core::desktop().objects.size(); }

void limit_allocations(std::size_t bytes) { core::PixelBuffer::allocation_limit() = bytes; }

}  // namespace platform::testing
