// What the image-button subsystem offers the rest of the library.
#pragma once

#include "platform/win32.h"

namespace sorvel {

// The last step of WINDOWREGISTER: the "IMAGEBUTTON" class, unless it
// exists already. Its result counts nowhere.
void register_image_button_class();

// The class's window procedure, reached through the class.
LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_);

}  // namespace sorvel
