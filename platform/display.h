// Which display the layer shows its windows on. The core knows no display
// of its own: the program chooses, before the layer's first call, or the
// library built on the layer chooses for it. Without a choice, or when the
// chosen display does not open, the layer runs without one (message boxes
// go to the terminal and windows cannot be made).
#pragma once

namespace platform {

// The X display named by DISPLAY (X11, GLX and Mesa).
void use_x11_display();

}  // namespace platform
