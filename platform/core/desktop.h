// The process-wide state of the window system: the object table and the
// display driver, and the state of each room of the core (the window
// room's classes, windows, queue, focus and capture; the GDI's stock
// objects; the controls' fonts and hooks). One thread uses it; nothing here
// locks. Every room keeps its state here rather than in statics, so that a
// test can start from a fresh desktop.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/driver.h"
#include "platform/core/object_table.h"
#include "platform/core/window/message_queue.h"
#include "platform/testing.h"
#include "platform/win32/types.h"

namespace platform::core {

struct GlobalMemory;
struct Window;
struct WindowClass;

class Desktop final {
 public:
  static Desktop& get();
  // Everything goes: windows (without their procedures being called),
  // objects, classes, the queue and the driver. For tests.
  static void reset();

  // The driver chosen with set_driver_factory, made on first use; without
  // one, a driver without a display.
  DisplayDriver& driver();
  bool has_driver() const { return driver_ != nullptr; }
  void set_driver(std::unique_ptr<DisplayDriver> driver) { driver_ = std::move(driver); }

  // ---- Objects ----
  template <class T>
  T* find(const void* handle) const {
    return objects.find_as<T>(reinterpret_cast<std::uintptr_t>(handle));
  }
  Window* window(HWND hwnd) const;
  template <class Handle, class T>
  Handle add(std::unique_ptr<T> object) {
    return reinterpret_cast<Handle>(objects.add(std::move(object)));
  }
  void remove(const void* handle) { objects.remove(reinterpret_cast<std::uintptr_t>(handle)); }

  ObjectTable objects;
  DWORD last_error = 0;
  // Fixed global memory blocks, by address (their handle).
  std::map<const void*, std::unique_ptr<GlobalMemory>> fixed_memory;

  // ---- The window room ----
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;
  bool system_classes_registered = false;
  std::vector<HWND> top_levels;  // top of the z-order first
  HWND top_level_of(HWND hwnd) const;
  bool is_descendant(HWND ancestor, HWND hwnd) const;
  // Visible, and so are all its parents.
  bool shown(const Window* window) const;
  // Client origin of a window in screen coordinates.
  POINT client_origin(const Window& window) const;
  POINT window_origin(const Window& window) const;

  MessageQueue queue;
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  BYTE key_state[256] = {};  // as of the last key message taken off the queue
  std::map<int, HCURSOR> system_cursors;  // by IDC_ number, made on first use
  std::map<int, HICON> system_icons;      // by IDI_ number
  HCURSOR cursor = nullptr;               // the last one SetCursor set
  std::size_t logged_object_count = static_cast<std::size_t>(-1);  // SORVEL_OBJECT_COUNT_LOG's last line

  // ---- The GDI ----
  std::array<HGDIOBJ, 20> stock_objects{};  // by GetStockObject's index, made on first use
  HBITMAP stock_bitmap = nullptr;           // the 1 x 1 bitmap of a new memory DC
  std::array<HBRUSH, 31> system_brushes{};  // by COLOR_ index
  std::vector<HDC> window_dcs;              // handed out for windows, freed with them
  HGLRC current_context = nullptr;
  HDC current_dc = nullptr;

  // ---- The controls ----
  HGDIOBJ status_font = nullptr;
  testing::MessageBoxHandler message_box_handler;

 private:
  Desktop() = default;
  ~Desktop();
  std::unique_ptr<DisplayDriver> driver_;
};

inline Desktop& desktop() { return Desktop::get(); }

}  // namespace platform::core
