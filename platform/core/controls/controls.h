// What the controls room offers: the window classes the core itself
// provides (the message box, the status bar), registered on first use of
// any class.
#pragma once

#include "platform/win32/types.h"

namespace platform::core {

// Registers the built-in classes once per desktop.
void register_system_classes();

// The built-in window procedures.
LRESULT message_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT status_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

constexpr const char* kMessageBoxClass = "#32770";

}  // namespace platform::core
