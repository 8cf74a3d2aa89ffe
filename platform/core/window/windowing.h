// What the window room offers: to its own files, and to the rest of the
// core. Each group names the file that defines it.
#pragma once

#include <string_view>

#include "platform/core/driver.h"
#include "platform/core/window/window_objects.h"
#include "platform/win32/types.h"

namespace platform::core {

// messages.cpp: a sent message is a direct, nested call of the procedure.
LRESULT send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// driver_events.cpp: what the driver reports, as messages and update areas.
EventSink& window_events();

// painting.cpp: adds to a window's update area (client coordinates; null:
// the whole client area).
void invalidate(Window& window, const RECT* area, bool erase);

// focus.cpp: activation, and what becomes of the focus when windows go.
void activate(HWND top_level);
// Hands activation to the next visible top-level window, after `leaving`
// was hidden or destroyed.
void pass_activation(HWND leaving);
// Takes the focus away (with WM_KILLFOCUS) if it lies in `hwnd` or inside it.
void drop_focus_inside(HWND hwnd);

// classes.cpp
WindowClass* find_class(std::string_view name, HINSTANCE instance);
WindowClass* class_by_atom(ATOM atom);

// frames.cpp: non-client insets (left, top, right, bottom) for a style.
RECT frame_insets(DWORD style, Frame* frame);

// cursors.cpp: the driver's cursor for a cursor object, made on first use;
// the image an icon object shows.
NativeId native_cursor(HCURSOR cursor);
const CursorFrame* icon_frame(HICON icon);

// input.cpp: the key state kept in step with the messages taken off the queue.
void track_key_state(const MSG& message);

// def_window_proc.cpp: WM_GETTEXT's copy: at most `capacity` - 1 bytes and
// a NUL into the buffer at `buffer`; the count copied.
LRESULT copy_text(std::string_view text, WPARAM capacity, LPARAM buffer);

}  // namespace platform::core
