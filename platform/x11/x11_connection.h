// Opening a connection to the X server named by DISPLAY.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

namespace platform::x11 {

// XOpenDisplay, tried again for a moment when it fails: a server may refuse
// a connection briefly right after another client closes ("Resource
// temporarily unavailable"). Null at once when no display is named.
Display* open_display();

// The retry itself, for any way of connecting: `attempt` is made until it
// gives a connection or `patience` has passed, with short growing pauses.
Display* open_display_retrying(const std::function<Display*()>& attempt,
                               std::chrono::milliseconds patience = std::chrono::milliseconds(1000));

}  // namespace platform::x11
