// The library's one OpenGL window: class registration, creation, pixel
// format and context, the status bar, fatal errors and teardown.
#include <cstring>
#include <string>

#include "platform/display.h"
#include "sorvel/diagnostics.h"
#include "sorvel/imagebutton/imagebutton_internal.h"
#include "sorvel/sorvel.h"
#include "sorvel/window/window_internal.h"
#include "sorvel/window/window_texts.h"

HWND HWINDOW = nullptr;
HDC DCWINDOW = nullptr;
HGLRC RCWINDOW = nullptr;
std::int32_t WIDTH = 0;
std::int32_t HEIGHT = 0;
std::int32_t BITS = 0;
bool FULLSCREEN = false;
bool ACTIVE = false;
std::int32_t SETTYPECURSOR = 0;
std::int32_t SETTYPEICON = 0;
const char* CURSORFILE = nullptr;
const char* ICONFILE = nullptr;
void (*CREATEMENUBAR)() = nullptr;
void (*CREATEMOUSEMENU)() = nullptr;
WNDPROC GETINPUTCOMMAND = nullptr;
bool SHOWMENUBAR = false;
bool SHOWSTATUSBAR = false;
HWND HSTATUS = nullptr;
HWND AWND = nullptr;
char FILENAME[261] = {};
constinit sorvel::CheckedTable<std::int32_t, 1, 20> STATUSITEM{"STATUSITEM"};
std::int32_t MAXSTATUSITEM = 0;
constinit sorvel::CheckedTable<std::int32_t, 1, 20> EDGES{"EDGES"};
std::uint32_t OBJNULL = 0;
bool FOGONOFF = false;
std::string SORVELVERSION = sorvel::texts::kVersion;

namespace {

// A program of the library shows its windows on the X display, or runs
// without one: chosen before its first call into the layer.
[[maybe_unused]] const bool kDisplayChosen = (platform::use_x11_display(), true);

constexpr DWORD kWindowedStyle = 0x96CA0000;    // popup, visible, clipping, caption, system menu, minimize box
constexpr DWORD kFullScreenStyle = 0x96880000;  // popup, visible, clipping, thin border, system menu
constexpr UINT kStatusBarId = 30482;

namespace diagnostics = sorvel::diagnostics;

// The cursor loader, with a report of a file it could not load.
HCURSOR load_cursor_file(const char* what, const char* file) {
  if (!diagnostics::enabled()) return LoadCursorFromFileA(file);
  SetLastError(ERROR_SUCCESS);
  const HCURSOR cursor = LoadCursorFromFileA(file);
  if (cursor == nullptr) {
    diagnostics::report("CREATEOGLWINDOW", std::string(what) + " " + diagnostics::quoted(file) + ": " +
                                               diagnostics::reason(GetLastError()));
  }
  return cursor;
}

void report_unknown_kind(const char* what, std::int32_t kind, const char* range) {
  if (diagnostics::enabled()) {
    diagnostics::report("CREATEOGLWINDOW", std::string(what) + " kind " + std::to_string(kind) + " is not " + range +
                                               " (was OGLWINDOWSETTING called?): the window has no " + what);
  }
}

HCURSOR class_cursor(std::int32_t kind) {
  static constexpr int kSystemCursors[17] = {0,     32512, 32513, 32514, 32515, 32516, 32640, 0,    32642,
                                             32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
  if (kind == FILECURSOR) return load_cursor_file("cursor file", CURSORFILE);
  if (kind < 1 || kind > 16) {  // no class cursor for an unknown kind
    report_unknown_kind("cursor", kind, "1..16");
    return nullptr;
  }
  return LoadCursorA(nullptr, MAKEINTRESOURCEA(kSystemCursors[kind]));
}

HICON class_icon(std::int32_t kind) {
  if (kind == GENERIC) return LoadIconA(nullptr, IDI_APPLICATION);
  // The cursor loader's handle serves as the icon.
  if (kind == FILEICON) return load_cursor_file("icon file", ICONFILE);
  report_unknown_kind("icon", kind, "1..2");
  return nullptr;
}

// A step whose failure does not end the window's creation.
void report_step(bool succeeded, const char* step) {
  if (!succeeded && diagnostics::enabled()) {
    diagnostics::report("CREATEOGLWINDOW", std::string(step) + " failed: " + diagnostics::reason(GetLastError()));
  }
}

}  // namespace

[[noreturn]] void THROWERROR(const char* PCERRORMESSAGE) {
  MessageBoxA(nullptr, PCERRORMESSAGE, sorvel::texts::kErrorCaption, MB_OK);
  ExitProcess(0);
}

bool WINDOWREGISTER() {
  WNDCLASS window_class{};
  window_class.style = CS_VREDRAW | CS_HREDRAW;
  window_class.lpfnWndProc = GLWNDPROC;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hIcon = class_icon(SETTYPEICON);
  window_class.hCursor = class_cursor(SETTYPECURSOR);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = sorvel::texts::kWindowClass;
  const bool registered = (RegisterClassA(&window_class) & 0xFFFF) != 0;
  sorvel::register_image_button_class();  // its result counts nowhere
  return registered;
}

HWND WINDOWCREATE(const char* PCAPPLICATIONNAME) {
  DWORD style = kWindowedStyle;
  if (FULLSCREEN) {
    // Full screen is only a window as large as the screen; the mode stays.
    WIDTH = GetSystemMetrics(SM_CXSCREEN);
    HEIGHT = GetSystemMetrics(SM_CYSCREEN);
    style = kFullScreenStyle;
  }
  const HWND window = CreateWindowExA(0, sorvel::texts::kWindowClass, PCAPPLICATIONNAME, style, CW_USEDEFAULT,
                                      CW_USEDEFAULT, WIDTH, HEIGHT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window != nullptr) {
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    ShowWindow(window, startup.wShowWindow);
    UpdateWindow(window);
  }
  return window;
}

bool WINDOWINIT(HWND HPARENT) {
  DCWINDOW = GetDC(HPARENT);
  // It fills 8-bit fields.
  if (BITS < 0 || BITS > 255) sorvel::argument_range_error("CREATEOGLWINDOW: APPBITS", BITS, 0, 255);
  const auto bits = static_cast<BYTE>(BITS);
  PIXELFORMATDESCRIPTOR request;
  std::memset(&request, 0, sizeof request);
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DOUBLEBUFFER | PFD_STEREO | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT |
                    PFD_GENERIC_ACCELERATED;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = bits;
  request.cAlphaBits = bits;
  request.cAccumBits = bits;
  request.cDepthBits = bits;
  request.cStencilBits = bits;
  request.cAuxBuffers = bits;
  request.iLayerType = 1;
  const int format = ChoosePixelFormat(DCWINDOW, &request);
  const bool format_set = SetPixelFormat(DCWINDOW, format, &request) != FALSE;
  // Without a format, the error box follows.
  report_step(format_set || format == 0, "SetPixelFormat");
  RCWINDOW = wglCreateContext(DCWINDOW);
  const bool made_current = wglMakeCurrent(DCWINDOW, RCWINDOW) != FALSE;
  report_step(made_current || RCWINDOW == nullptr, "wglMakeCurrent");
  return format != 0 && RCWINDOW != nullptr;
}

void OGLWINDOWSETTING(std::int32_t TYPECURSOR, const char* CURFILE, std::int32_t TYPEICON, const char* ICOFILE) {
  if (MOUSEFREE) {
    START = GetTickCount();
    SetCursorPos(WIDTH / 2, HEIGHT / 2);
  }
  FOGONOFF = true;
  SETTYPECURSOR = TYPECURSOR;
  CURSORFILE = CURFILE;
  SETTYPEICON = TYPEICON;
  ICONFILE = ICOFILE;
  // With no context current yet, GL makes no list and gives 0.
  OBJNULL = glGenLists(1);
  glNewList(OBJNULL, GL_COMPILE);
  glEndList();
}

bool CREATEOGLWINDOW(const char* APPNAME, std::int32_t APPWIDTH, std::int32_t APPHEIGHT, std::int32_t APPBITS,
                     bool APPFULLSCREEN) {
  WIDTH = APPWIDTH;
  HEIGHT = APPHEIGHT;
  BITS = APPBITS;
  FULLSCREEN = APPFULLSCREEN;
  if (!WINDOWREGISTER()) THROWERROR(sorvel::texts::kRegistrationFailed);
  HWINDOW = WINDOWCREATE(APPNAME);
  // Menu and status bar come before the handle is tested, as they always have.
  if (SHOWMENUBAR && CREATEMENUBAR != nullptr) CREATEMENUBAR();
  if (SHOWSTATUSBAR) HSTATUS = CREATESTATUSBAR(HWINDOW);
  if (HWINDOW == nullptr) THROWERROR(sorvel::texts::kCreationFailed);
  if (!WINDOWINIT(HWINDOW)) THROWERROR(sorvel::texts::kContextFailed);
  return true;
}

HWND CREATESTATUSBAR(HWND PARENT) {
  std::memset(FILENAME, 0, sizeof FILENAME);
  std::strcpy(FILENAME, sorvel::texts::kStatusText);
  AWND = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE), FILENAME, PARENT, kStatusBarId);
  if (AWND != nullptr) {
    for (std::int32_t part = 1; part <= MAXSTATUSITEM; ++part) {
      EDGES[part] = STATUSITEM.at(part, "CREATESTATUSBAR: STATUSITEM entry");
    }
    SendMessageA(AWND, SB_SETPARTS, static_cast<WPARAM>(MAXSTATUSITEM), reinterpret_cast<LPARAM>(EDGES.data()));
  } else if (diagnostics::enabled()) {
    diagnostics::report("CREATESTATUSBAR", "status bar not created: " + diagnostics::reason(GetLastError()));
  }
  return AWND;
}

void DELETEOGLWINDOW() {
  // Every step may fail quietly: the user may have closed the window already.
  wglMakeCurrent(DCWINDOW, nullptr);
  wglDeleteContext(RCWINDOW);
  ReleaseDC(HWINDOW, DCWINDOW);
  DestroyWindow(HWINDOW);
}
