/*
 * Registers the built-in window classes once per desktop from a constant table. Each entry becomes
 * a WindowClass with the arrow cursor and the button-face brush, marked as a system class and
 * given the desktop's next atom. The registered flag is kept on the desktop, so a fresh desktop
 * after a reset registers them again.
 */
#include <memory>

#include "platform/core/controls/controls.h"
#include "platform/core/desktop.h"
#include "platform/core/window/window_objects.h"
#include "platform/win32.h"

namespace platform::core {
namespace {

struct SystemClass {
  const char* name;
  WNDPROC proc;
  UINT style;
  // Bytes reserved after each window of the class; the status bar needs room for one pointer.
  int window_extra;
  bool dialog;  // its windows are dialogs of their owner
};

constexpr SystemClass kSystemClasses[] = {
    {kMessageBoxClass, message_box_proc, 0, 0, true},
    // The bar keeps its parts behind a pointer in its window bytes.
    {STATUSCLASSNAMEA, status_bar_proc, CS_HREDRAW | CS_VREDRAW, sizeof(void*), false},
};

}  // namespace

void register_system_classes() {
  Desktop& d = desktop();
  // The flag is set before the loop, so a second call returns at once without adding duplicate
  // classes.
  if (d.system_classes_registered) return;
  d.system_classes_registered = true;
  for (const SystemClass& system : kSystemClasses) {
    auto window_class = std::make_unique<WindowClass>();
    window_class->name = system.name;
    window_class->proc = system.proc;
    window_class->style = system.style;
    window_class->window_extra = system.window_extra;
    window_class->cursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class->background = GetSysColorBrush(COLOR_BTNFACE);
    window_class->system = true;
    window_class->dialog = system.dialog;
    window_class->atom = d.next_atom++;
    d.classes.push_back(std::move(window_class));
  }
}

}  // namespace platform::core
