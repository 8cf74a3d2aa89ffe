// MessageBoxA: a modal dialog window of our own window class on a display,
// the terminal without one, and a handler in their place for tests.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/controls/controls.h"
#include "platform/core/desktop.h"
#include "platform/core/images/images.h"
#include "platform/core/text_encoding.h"
#include "platform/core/window/window_objects.h"
#include "platform/testing.h"
#include "platform/win32.h"

using platform::core::desktop;

namespace {

// The test handler is kept on the desktop object; while it is set, MessageBoxA answers through it
// and shows neither a window nor a terminal prompt.
platform::testing::MessageBoxHandler& handler() { return desktop().message_box_handler; }

struct Button {
  const char* label;
  int id;
};

// Buttons in left-to-right order, which default_index counts in; any type not listed here, MB_OK
// included, gets the single OK button.
std::vector<Button> buttons_for(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL: return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

std::size_t default_index(UINT type, std::size_t count) {
  // The MB_DEFMASK bits shifted down by 8 give a button index, e.g. MB_DEFBUTTON2 (0x100) gives 1;
  // an index past the last button, such as MB_DEFBUTTON3 on a Yes/No box, falls back to 0.
  const std::size_t chosen = (type & MB_DEFMASK) >> 8;
  return chosen < count ? chosen : 0;
}

// What Escape and the window's close give: Cancel where there is one, OK
// for a box with only OK, nothing for a question without Cancel.
int cancel_answer(const std::vector<Button>& buttons) {
  for (const Button& b : buttons) {
    if (b.id == IDCANCEL) return IDCANCEL;
  }
  // An answer of 0 keeps run_dialog's loop going, so Escape or closing a Yes/No box leaves it
  // open.
  return buttons.size() == 1 ? buttons.front().id : 0;
}

// A result of 0 means no icon: run_dialog then loads none, and lay_out leaves no room for one.
int icon_id(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONEXCLAMATION: return 32515;
    case MB_ICONASTERISK: return 32516;
    default: return 0;
  }
}

// Keeps each logged field on one line and free of tabs: a backslash is doubled, tab and newline
// become \t and \n, and other control bytes and bytes from 0x7F up become \xHH, e.g. byte 0xE9
// becomes \xE9.
std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// SORVEL_MESSAGE_BOX_LOG names a file that gets one line per box shown and
// one per answer, so that a test outside the process can follow the boxes.
void log_line(const std::string& line) {
  // An unset or empty variable logs nothing, and a file that cannot be opened is skipped without
  // error; the file is opened for appending on every line.
  const char* path = std::getenv("SORVEL_MESSAGE_BOX_LOG");
  if (path == nullptr || *path == '\0') return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fputs((line + "\n").c_str(), file);
    std::fclose(file);
  }
}

// ---- Without a display: the terminal ----

int ask_terminal(std::string_view text, std::string_view caption, UINT type) {
  const std::vector<Button> buttons = buttons_for(type);
  const int fallback = buttons[default_index(type, buttons.size())].id;
  // Caption and text are taken as code page 1252 and printed as UTF-8.
  std::fprintf(stderr, "%s: %s\n", platform::core::cp1252_to_utf8(caption).c_str(),
               platform::core::cp1252_to_utf8(text).c_str());
  const bool interactive = isatty(STDIN_FILENO) != 0;
  // A one-button box waits for Enter only when stdin and stderr are both terminals, and returns
  // its one button whatever is typed.
  if (buttons.size() == 1) {
    if (interactive && isatty(STDERR_FILENO) != 0) {
      std::fputs("(press Enter) ", stderr);
      std::string line;
      std::getline(std::cin, line);
    }
    return fallback;
  }
  std::string choices;
  // Each label with its first letter bracketed, e.g. Yes/No/Cancel gives "[Y]es / [N]o /
  // [C]ancel".
  for (const Button& b : buttons) choices += std::string(choices.empty() ? "" : " / ") + "[" + b.label[0] + "]" + (b.label + 1);
  // Without a terminal on stdin nothing is read: the default answer is printed and returned.
  if (!interactive) {
    for (const Button& b : buttons) {
      if (b.id == fallback) std::fprintf(stderr, "%s? %s (no terminal: the default answer)\n", choices.c_str(), b.label);
    }
    return fallback;
  }
  while (true) {
    std::fprintf(stderr, "%s? ", choices.c_str());
    std::string line;
    // End of input or a blank line gives the default; otherwise the first non-space character,
    // uppercased, must match a label's first letter, e.g. "  r" picks Retry, and anything else
    // asks again.
    if (!std::getline(std::cin, line)) return fallback;
    const auto first = std::find_if(line.begin(), line.end(), [](unsigned char c) { return !std::isspace(c); });
    if (first == line.end()) return fallback;
    for (const Button& b : buttons) {
      if (std::toupper(static_cast<unsigned char>(*first)) == b.label[0]) return b.id;
    }
  }
}

// ---- On a display: a dialog window ----

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;

// Shared between run_dialog, which owns it on its stack, and the window procedure, which finds it
// through GWLP_USERDATA; result stays 0 until an answer is chosen.
struct Dialog {
  std::string text;
  UINT type = 0;
  std::vector<Button> buttons;
  std::size_t focused = 0;
  int pressed = -1;  // button held down by the mouse
  bool pressed_inside = false;
  int result = 0;
  RECT text_rect{};
  std::vector<RECT> button_rects;
  platform::CursorImage icon;
};

Dialog* dialog_of(HWND hwnd) { return reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Index of the button whose rectangle holds the client point packed in lparam, or -1 if none does.
int button_at(const Dialog& dialog, LPARAM lparam) {
  const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  for (std::size_t i = 0; i < dialog.button_rects.size(); ++i) {
    if (PtInRect(&dialog.button_rects[i], p)) return static_cast<int>(i);
  }
  return -1;
}

void paint(HWND hwnd, Dialog& dialog) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (ps.fErase) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  }
  const auto* w = desktop().window(hwnd);
  if (!dialog.icon.frames.empty() && w != nullptr) {
    const platform::CursorFrame& frame = dialog.icon.frames.front();
    desktop().driver().put_image(w->native, kMargin, kMargin, frame.width, frame.height, frame.pixels.data(),
                                 frame.width, true);
  }
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(hdc, TRANSPARENT);
  RECT text = dialog.text_rect;
  DrawTextA(hdc, dialog.text.c_str(), static_cast<int>(dialog.text.size()), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    RECT r = dialog.button_rects[i];
    const bool focused = i == dialog.focused;
    const bool down = static_cast<int>(i) == dialog.pressed && dialog.pressed_inside;
    // Each button is an outer frame (two pixels of highlight when focused, one of shadow
    // otherwise) with a face inset in it, lighter while it is held down with the pointer still
    // over it.
    FillRect(hdc, &r, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    InflateRect(&r, focused ? -2 : -1, focused ? -2 : -1);
    FillRect(hdc, &r, GetSysColorBrush(down ? COLOR_3DLIGHT : COLOR_WINDOW));
    DrawTextA(hdc, dialog.buttons[i].label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(hwnd, &ps);
}

void move_focus(HWND hwnd, Dialog& dialog, int step) {
  const auto count = static_cast<int>(dialog.buttons.size());
  // Adding count before the modulo keeps a step of -1 from going negative: focus 0 of 3 buttons
  // gives (0 - 1 + 3) % 3 = 2.
  dialog.focused = static_cast<std::size_t>((static_cast<int>(dialog.focused) + step + count) % count);
  InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT on_key(HWND hwnd, Dialog& dialog, WPARAM key) {
  switch (key) {
    case VK_TAB: move_focus(hwnd, dialog, (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : 1); return 0;
    case VK_LEFT:
    case VK_UP: move_focus(hwnd, dialog, -1); return 0;
    case VK_RIGHT:
    case VK_DOWN: move_focus(hwnd, dialog, 1); return 0;
    case VK_RETURN:
    case VK_SPACE: dialog.result = dialog.buttons[dialog.focused].id; return 0;
    // cancel_answer can give 0 here, and then the box stays open.
    case VK_ESCAPE: dialog.result = cancel_answer(dialog.buttons); return 0;
    default: break;
  }
  // A button's first letter answers, as its mnemonic does.
  for (const Button& b : dialog.buttons) {
    // Letter key codes are the uppercase ASCII letters, so pressing Y answers a Yes button.
    if (static_cast<WPARAM>(b.label[0]) == key) dialog.result = b.id;
  }
  return 0;
}

// Sizes the dialog for its text and buttons; returns the client size.
POINT lay_out(Dialog& dialog) {
  const POINT screen = desktop().driver().screen_size();
  const int text_left = kMargin + (dialog.icon.frames.empty() ? 0 : kIconSize + kMargin);
  // Text wraps at three fifths of the screen less its left offset and right margin, but no
  // narrower than 200: a 1280-wide screen with an icon gives 768 - 56 - 12 = 700.
  const int widest_text = std::max(200, static_cast<int>(screen.x * 3 / 5) - text_left - kMargin);
  const HDC hdc = CreateCompatibleDC(nullptr);
  RECT text{text_left, kMargin, text_left + widest_text, kMargin};
  // DT_CALCRECT only measures, on a memory DC, growing the rectangle's bottom to the wrapped
  // text's height.
  DrawTextA(hdc, dialog.text.c_str(), static_cast<int>(dialog.text.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  DeleteDC(hdc);
  const int content_bottom = std::max<int>(text.bottom, dialog.icon.frames.empty() ? 0 : kMargin + kIconSize);
  if (!dialog.icon.frames.empty() && text.bottom - text.top < kIconSize) {
    OffsetRect(&text, 0, (kIconSize - (text.bottom - text.top)) / 2);  // centred on the icon
  }
  dialog.text_rect = text;
  const int count = static_cast<int>(dialog.buttons.size());
  const int buttons_width = count * kButtonWidth + (count - 1) * kButtonGap;
  // Wide enough for both the text and the button row; the row is right-aligned, e.g. three buttons
  // take 3 * 80 + 2 * 8 = 256 pixels.
  const int width = std::max<int>(text.right + kMargin, buttons_width + 2 * kMargin);
  const int buttons_top = content_bottom + 2 * kMargin;
  dialog.button_rects.clear();
  int x = width - kMargin - buttons_width;
  for (int i = 0; i < count; ++i, x += kButtonWidth + kButtonGap) {
    dialog.button_rects.push_back({x, buttons_top, x + kButtonWidth, buttons_top + kButtonHeight});
  }
  return {width, buttons_top + kButtonHeight + kMargin};
}

int run_dialog(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  Dialog dialog;
  dialog.text = std::string(text);
  dialog.type = type;
  dialog.buttons = buttons_for(type);
  dialog.focused = default_index(type, dialog.buttons.size());
  if (const int id = icon_id(type)) dialog.icon = platform::core::system_icon_image(id);
  const POINT client = lay_out(dialog);
  const POINT screen = desktop().driver().screen_size();
  // The client size plus room for the frame and caption; the window is centred on the screen,
  // never placed left of or above 0.
  const int width = client.x + 6;
  const int height = client.y + 22;
  const std::string title(caption);
  // The Dialog's address goes in as the create parameter, which message_box_proc stores at
  // WM_NCCREATE.
  const HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, platform::core::kMessageBoxClass,
                                    title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                    std::max(0, (screen.x - width) / 2), std::max(0, (screen.y - height) / 2), width,
                                    height, owner, nullptr, nullptr, &dialog);
  // If no window can be made, the terminal asks instead.
  if (hwnd == nullptr) return ask_terminal(text, caption, type);
  // The owner is disabled while the box runs and enabled again afterwards only if it was enabled
  // before.
  const bool owner_was_enabled = owner != nullptr && IsWindowEnabled(owner);
  if (owner_was_enabled) EnableWindow(owner, FALSE);
  MSG msg;
  bool quit = false;
  // Dispatches every message of the thread until an answer is set or the window is gone; a window
  // destroyed by other means leaves the answer 0.
  while (dialog.result == 0 && IsWindow(hwnd)) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (owner_was_enabled) EnableWindow(owner, TRUE);
  DestroyWindow(hwnd);
  if (quit) {
    // The WM_QUIT this loop took is posted again with its exit code, and the box answers 0.
    PostQuitMessage(static_cast<int>(msg.wParam));  // the caller's loop still sees it
    return 0;
  }
  return dialog.result;
}

}  // namespace

namespace platform::core {

LRESULT message_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The pointer is stored before it is looked up, so the Dialog is reachable from WM_NCCREATE
  // onwards; without one, every message goes to DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Dialog* dialog = dialog_of(hwnd);
  if (dialog == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      paint(hwnd, *dialog);
      return 0;
    case WM_KEYDOWN:
      return on_key(hwnd, *dialog, wparam);
    case WM_LBUTTONDOWN:
      // Pressing a button focuses it and captures the mouse, so the release still arrives here if
      // the pointer leaves the window.
      dialog->pressed = button_at(*dialog, lparam);
      dialog->pressed_inside = dialog->pressed >= 0;
      if (dialog->pressed >= 0) {
        dialog->focused = static_cast<std::size_t>(dialog->pressed);
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (dialog->pressed >= 0) {
        const bool inside = button_at(*dialog, lparam) == dialog->pressed;
        // Repaints only when the pointer crosses the held button's edge.
        if (inside != dialog->pressed_inside) InvalidateRect(hwnd, nullptr, FALSE);
        dialog->pressed_inside = inside;
      }
      return 0;
    case WM_LBUTTONUP:
      if (dialog->pressed >= 0) {
        // Only a release over the same button answers; either way the press ends and the capture
        // is released.
        if (button_at(*dialog, lparam) == dialog->pressed) {
          dialog->result = dialog->buttons[static_cast<std::size_t>(dialog->pressed)].id;
        }
        dialog->pressed = -1;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_CLOSE:
      // The message is not passed on, so the window is not destroyed here; run_dialog destroys it
      // once an answer is set.
      dialog->result = cancel_answer(dialog->buttons);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::core

namespace platform::testing {

// Setting an empty handler restores the window and terminal paths.
void set_message_box_handler(MessageBoxHandler handler_function) { handler() = std::move(handler_function); }

}  // namespace platform::testing

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // A null text shows as empty and a null caption as "Error".
  const std::string_view body = text != nullptr ? text : "";
  const std::string_view title = caption != nullptr ? caption : "Error";
  char style[16];
  // The style is logged as 0x and eight hex digits.
  std::snprintf(style, sizeof style, "0x%08X", type);
  log_line("box\t" + std::string(style) + "\t" + escaped(title) + "\t" + escaped(body));
  int answer;
  // The test handler takes precedence over a display, and a display over the terminal.
  if (handler()) {
    answer = handler()(platform::testing::MessageBoxCall{owner, std::string(body), std::string(title), type});
  } else if (desktop().driver().has_display()) {
    answer = run_dialog(owner, body, title, type);
  } else {
    answer = ask_terminal(body, title, type);
  }
  log_line("answer\t" + std::to_string(answer));
  return answer;
}
