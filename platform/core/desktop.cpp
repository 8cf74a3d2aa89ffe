/*
 * Keeps the single process-wide Desktop behind a function-local pointer, made on the first get and
 * replaced by a new one on reset, and answers window-tree questions by walking parent handles
 * through the object table. Screen origins are found recursively: a child's window rectangle is
 * relative to its parent's client origin, which rests on the parent's own window origin.
 */
#include "platform/core/desktop.h"

#include "platform/core/kernel.h"
#include "platform/core/window/window_objects.h"

namespace platform::core {
namespace {

// The program's choice outlives any desktop: a reset keeps it.
constinit platform::DriverFactory g_driver_factory = nullptr;

// Never destroyed but by a reset: window procedures may still run while the
// process ends.
Desktop*& instance() {
  static Desktop* desktop = nullptr;
  return desktop;
}

}  // namespace

Desktop& Desktop::get() {
  Desktop*& desktop = instance();
  if (desktop == nullptr) desktop = new Desktop();
  return *desktop;
}

void Desktop::reset() {
  Desktop*& desktop = instance();
  delete desktop;
  desktop = new Desktop();
}

Desktop::~Desktop() = default;

DisplayDriver& Desktop::driver() {
  // The factory is consulted only while no driver exists, so setting one after the first call has
  // no effect until a reset or set_driver.
  if (driver_ == nullptr) driver_ = g_driver_factory != nullptr ? g_driver_factory() : make_null_driver(false);
  return *driver_;
}

Window* Desktop::window(HWND hwnd) const { return find<Window>(hwnd); }

HWND Desktop::top_level_of(HWND hwnd) const {
  const Window* w = window(hwnd);
  while (w != nullptr && w->is_child()) {
    hwnd = w->parent;
    w = window(hwnd);
  }
  // A chain that reaches a parent handle no longer in the table yields null rather than the last
  // handle found.
  return w != nullptr ? hwnd : nullptr;
}

bool Desktop::is_descendant(HWND ancestor, HWND hwnd) const {
  // Only strict descendants count: a window is never its own descendant, and the walk stops at the
  // first top-level window.
  for (const Window* w = window(hwnd); w != nullptr && w->is_child(); w = window(w->parent)) {
    if (w->parent == ancestor) return true;
  }
  return false;
}

bool Desktop::shown(const Window* w) const {
  if (w == nullptr) return false;
  for (; w != nullptr; w = w->is_child() ? window(w->parent) : nullptr) {
    if (!w->visible) return false;
  }
  return true;
}

POINT Desktop::window_origin(const Window& w) const {
  POINT origin{w.rect.left, w.rect.top};
  if (w.is_child()) {
    if (const Window* parent = window(w.parent)) {
      const POINT parent_client = client_origin(*parent);
      origin.x += parent_client.x;
      origin.y += parent_client.y;
    }
  }
  return origin;
}

POINT Desktop::client_origin(const Window& w) const {
  const POINT outer = window_origin(w);
  return {outer.x + (w.client.left - w.rect.left), outer.y + (w.client.top - w.rect.top)};
}

}  // namespace platform::core

namespace platform {

void set_driver_factory(DriverFactory factory) { core::g_driver_factory = factory; }

}  // namespace platform
