// The window room's objects: window classes, windows, and cursors and icons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/driver.h"
#include "platform/core/object_table.h"
#include "platform/core/region.h"
#include "platform/win32/types.h"

namespace platform::core {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menu_name;
  bool system = false;  // built in: registered by the core, found from any instance
  bool dialog = false;  // its windows are dialogs (message boxes)
};

struct Window final : Object {
  static constexpr Kind kKind = Kind::kWindow;
  Window() : Object(kKind) {}

  HWND handle = nullptr;
  WindowClass* window_class = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // owned top-level windows
  UINT_PTR id = 0;        // control identifier of a child
  HINSTANCE instance = nullptr;
  std::string title;  // Windows-1252
  RECT rect{};        // outer rectangle: screen (top-level) or parent-client coordinates
  RECT client{};      // client area, in the same coordinates as rect
  Frame frame = Frame::kNone;
  std::vector<HWND> children;  // top of the z-order first
  std::vector<std::pair<std::string, HANDLE>> properties;
  std::vector<BYTE> extra_bytes;
  LONG_PTR user_data = 0;

  Region update;  // client coordinates
  bool erase_pending = false;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;
  bool minimized = false;
  int pixel_format = 0;
  HRGN window_region = nullptr;  // the system's after SetWindowRgn
  NativeId native = 0;

  bool is_child() const { return (style & 0x40000000u) != 0; }  // WS_CHILD
  LONG client_width() const { return client.right - client.left; }
  LONG client_height() const { return client.bottom - client.top; }
};

// Cursors and icons share one object, as on the platform.
struct Cursor final : Object {
  static constexpr Kind kKind = Kind::kCursor;
  Cursor() : Object(kKind) {}
  int system_id = 0;  // IDC_ or IDI_ number for system cursors and icons
  bool icon = false;
  CursorImage image;    // file cursors and system icons
  NativeId native = 0;  // made on first use
};

}  // namespace platform::core
