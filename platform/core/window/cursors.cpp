// Cursors and icons: the system's, those read from files, the cursor shown,
// and LoadImageA, which hands bitmap files to the GDI.
#include <utility>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/images/images.h"
#include "platform/core/kernel.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

using platform::core::Cursor;
using platform::core::Desktop;
using platform::core::desktop;
using platform::core::Window;

namespace {

// System cursors and icons are made once per id and kept in separate caches, so repeated loads
// return the same handle. The permanent flag keeps DestroyCursor from freeing them. Only icons get
// an image here; a cursor's image stays empty, which native_cursor reads as asking the driver for
// the system cursor by id.
HCURSOR system_cursor(int id, bool icon) {
  auto& cache = icon ? desktop().system_icons : desktop().system_cursors;
  if (auto it = cache.find(id); it != cache.end()) return it->second;
  auto object = std::make_unique<Cursor>();
  object->system_id = id;
  object->icon = icon;
  object->permanent = true;
  if (icon) object->image = platform::core::system_icon_image(id);
  const HCURSOR handle = desktop().add<HCURSOR>(std::move(object));
  cache.emplace(id, handle);
  return handle;
}

// The accepted ids form two ranges with one id excluded. Anything else, 0 included, makes
// LoadCursorA fail.
bool is_system_cursor_id(int id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647); }

}  // namespace

namespace platform::core {

// The driver object is made on first use and kept on the Cursor, so later calls reuse it. An
// unknown handle gives 0. An empty image means a system cursor; any other image is built from its
// frames.
NativeId native_cursor(HCURSOR cursor) {
  Cursor* c = desktop().find<Cursor>(cursor);
  if (c == nullptr) return 0;
  if (c->native == 0) {
    DisplayDriver& driver = desktop().driver();
    c->native = c->image.frames.empty() ? driver.create_system_cursor(c->system_id) : driver.create_cursor(c->image);
  }
  return c->native;
}

// Only the first frame is offered. The pointer lives as long as the Cursor object does.
const CursorFrame* icon_frame(HICON icon) {
  const Cursor* c = desktop().find<Cursor>(icon);
  if (c == nullptr || c->image.frames.empty()) return nullptr;
  return &c->image.frames.front();
}

}  // namespace platform::core

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // Programs carry no resources here: only the system's cursors exist.
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
  if (instance != nullptr || !is_system_cursor_id(id)) {
    platform::core::set_last_error(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return system_cursor(id, false);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
  // Icons are checked against their own contiguous range, with no exclusions.
  if (instance != nullptr || id < 32512 || id > 32517) {
    platform::core::set_last_error(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return system_cursor(id, true);
}

HCURSOR LoadCursorFromFileA(LPCSTR file_name) {
  if (file_name == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  // The file reader is asked for the cursor size from the system metrics. On failure, the error it
  // reports becomes the last error.
  std::optional<platform::CursorImage> image =
      platform::core::read_cursor_file(file_name, GetSystemMetrics(SM_CXCURSOR), error);
  if (!image.has_value()) {
    platform::core::set_last_error(error);
    return nullptr;
  }
  // A file that reads without error but holds no frames gives null without setting a last error.
  if (image->frames.empty()) return nullptr;
  auto object = std::make_unique<Cursor>();
  object->image = std::move(*image);
  return desktop().add<HCURSOR>(std::move(object));
}

HCURSOR SetCursor(HCURSOR cursor) {
  Desktop& d = desktop();
  // The cursor is applied to the capture window if there is one, otherwise to the foreground
  // window. With neither, only the remembered cursor changes. The previous handle, null included,
  // is returned.
  const HWND target = d.capture != nullptr ? d.capture : d.foreground;
  if (const Window* w = d.window(target))
    d.driver().set_window_cursor(w->native, platform::core::native_cursor(cursor));
  return std::exchange(d.cursor, cursor);
}

BOOL DestroyCursor(HCURSOR cursor) {
  Desktop& d = desktop();
  Cursor* c = d.find<Cursor>(cursor);
  if (c == nullptr) return FALSE;
  // Shared system cursors report success without being freed.
  if (c->permanent) return TRUE;
  if (c->native != 0) d.driver().destroy_cursor(c->native);
  d.remove(cursor);
  return TRUE;
}

// Icons and cursors are the same objects, so one destroy path serves both.
BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (name == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // LR_LOADFROMFILE with an integer name is treated as a resource load.
  const bool from_file = (flags & LR_LOADFROMFILE) != 0 && !IS_INTRESOURCE(name);
  switch (type) {
    case IMAGE_BITMAP:
      // Bitmaps load only from files. Any other bitmap request falls through to
      // ERROR_FILE_NOT_FOUND.
      if (!from_file) break;
      return platform::core::load_bitmap_file(name, cx, cy, flags);
    case IMAGE_CURSOR:
    case IMAGE_ICON:
      // Icon files go through the cursor reader and come back as cursor objects. For cursors and
      // icons, cx, cy and the other flags play no part.
      if (from_file) return LoadCursorFromFileA(name);
      return type == IMAGE_CURSOR ? LoadCursorA(instance, name) : LoadIconA(instance, name);
    default:
      break;
  }
  platform::core::set_last_error(ERROR_FILE_NOT_FOUND);
  return nullptr;
}
