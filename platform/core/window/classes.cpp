// Window classes: registration and look-up.
#include <algorithm>
#include <cstring>

#include "platform/core/controls/controls.h"
#include "platform/core/desktop.h"
#include "platform/core/kernel.h"
#include "platform/core/text_encoding.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::desktop;
using platform::core::WindowClass;

namespace platform::core {

// Each lookup first makes sure the system classes exist. A program class is returned at once if it
// matches the name and no instance was asked for, or its instance is the one asked for, or it
// belongs to the main module. A matching system class is only remembered, and it is returned only
// when no program class qualifies. So a program class can shadow a system class name.
WindowClass* find_class(std::string_view name, HINSTANCE instance) {
  register_system_classes();
  WindowClass* system_match = nullptr;
  for (const auto& window_class : desktop().classes) {
    if (!case_insensitive_equal(window_class->name, name)) continue;
    if (window_class->system) {
      system_match = window_class.get();
    } else if (instance == nullptr || window_class->instance == instance ||
               window_class->instance == GetModuleHandleA(nullptr)) {
      return window_class.get();
    }
  }
  return system_match;
}

// This is a linear scan over every registered class, system classes included, after the same
// registration step that find_class takes.
WindowClass* class_by_atom(ATOM atom) {
  register_system_classes();
  for (const auto& wc : desktop().classes) {
    if (wc->atom == atom) return wc.get();
  }
  return nullptr;
}

}  // namespace platform::core

namespace {

// Both registration entry points share this function. It rejects a missing or integer-valued class
// name, a missing window procedure, and negative extra byte counts, setting
// ERROR_INVALID_PARAMETER and returning atom 0.
ATOM register_class(const WNDCLASSEXA& wc) {
  platform::core::register_system_classes();
  if (wc.lpszClassName == nullptr || IS_INTRESOURCE(wc.lpszClassName) || wc.lpfnWndProc == nullptr ||
      wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A null instance stands for the main module. The duplicate check and the stored class both use
  // this resolved handle.
  const HINSTANCE instance = wc.hInstance != nullptr ? wc.hInstance : GetModuleHandleA(nullptr);
  // Duplicates are judged per instance and without regard to case. System classes never block a
  // registration, so a program class can take a system class's name, and find_class will then
  // prefer it.
  for (const auto& existing : desktop().classes) {
    if (!existing->system && existing->instance == instance &&
        platform::core::case_insensitive_equal(existing->name, wc.lpszClassName)) {
      platform::core::set_last_error(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto window_class = std::make_unique<WindowClass>();
  window_class->name = wc.lpszClassName;
  window_class->style = wc.style;
  window_class->proc = wc.lpfnWndProc;
  window_class->class_extra = wc.cbClsExtra;
  window_class->window_extra = wc.cbWndExtra;
  window_class->instance = instance;
  window_class->icon = wc.hIcon;
  window_class->small_icon = wc.hIconSm;
  window_class->cursor = wc.hCursor;
  window_class->background = wc.hbrBackground;
  // An integer menu resource id is dropped, because the class keeps only a string menu name.
  if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) window_class->menu_name = wc.lpszMenuName;
  window_class->atom = desktop().next_atom++;
  // The atom is read before the move, because window_class is empty after the push.
  const ATOM atom = window_class->atom;
  desktop().classes.push_back(std::move(window_class));
  return atom;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The older structure is widened into WNDCLASSEXA with no small icon, so both entry points share
  // one validation and registration path.
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return register_class(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  // cbSize must equal this structure's size exactly; any other value is refused.
  if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA)) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return register_class(*wc);
}

namespace {

// Searches depth-first over the window and its children. A handle the desktop no longer knows
// yields false for that branch.
bool has_window_of(HWND hwnd, const WindowClass& wc) {
  const platform::core::Window* w = desktop().window(hwnd);
  if (w == nullptr) return false;
  if (w->window_class == &wc) return true;
  return std::any_of(w->children.begin(), w->children.end(), [&](HWND child) { return has_window_of(child, wc); });
}

}  // namespace

BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE instance) {
  if (class_name == nullptr || IS_INTRESOURCE(class_name)) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& classes = desktop().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WindowClass& wc = **it;
    // System classes cannot be unregistered, so a name that only a system class holds ends in
    // ERROR_CLASS_DOES_NOT_EXIST. With a null instance, the first matching program class of any
    // instance is taken.
    if (wc.system || !platform::core::case_insensitive_equal(wc.name, class_name)) continue;
    if (instance != nullptr && wc.instance != instance) continue;
    // A class goes only with its last window, child windows included.
    const auto& tops = desktop().top_levels;
    if (std::any_of(tops.begin(), tops.end(), [&](HWND top) { return has_window_of(top, wc); })) {
      platform::core::set_last_error(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // Erasing destroys the class, so returning right away means the invalidated iterator is never
    // advanced.
    classes.erase(it);
    return TRUE;
  }
  platform::core::set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR class_name, WNDCLASSEXA* wc) {
  // A null instance is allowed here and lets find_class match a class from any instance.
  if (class_name == nullptr || wc == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const WindowClass* found = platform::core::find_class(class_name, instance);
  if (found == nullptr) {
    platform::core::set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = found->style;
  wc->lpfnWndProc = found->proc;
  wc->cbClsExtra = found->class_extra;
  wc->cbWndExtra = found->window_extra;
  wc->hInstance = found->instance;
  wc->hIcon = found->icon;
  wc->hCursor = found->cursor;
  wc->hbrBackground = found->background;
  // The menu name pointer refers into the class's own string. It stays valid only while the class
  // remains registered.
  wc->lpszMenuName = found->menu_name.empty() ? nullptr : found->menu_name.c_str();
  // The caller's name is echoed back rather than the stored one, so the returned letter case is
  // the caller's.
  wc->lpszClassName = class_name;
  wc->hIconSm = found->small_icon;
  return TRUE;
}
