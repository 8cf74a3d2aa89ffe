// The "IMAGEBUTTON" class: a child window with the size and shape of a BMP
// picture, showing its normal, hover or pressed picture, that posts a click
// to its parent. Everything it keeps is in five window properties.
#include <cstdint>
#include <string>

#include "sorvel/imagebutton/imagebutton_internal.h"
#include "sorvel/imagebutton/imagebutton_texts.h"
#include "sorvel/sorvel.h"

std::string BMPTYPE;
WNDCLASSEX WINDOWCLASSEX{};

namespace {

constexpr std::uint32_t kShapeKey = 0x00FF00FF;  // magenta
constexpr std::uint8_t kShapeTolerance = 1;
// The parent's left border, and its caption and top border.
constexpr int kFrameAllowanceX = 3;
constexpr int kFrameAllowanceY = 19;

enum State : std::uintptr_t { kNotSetUp = 0, kNormal = 1, kHover = 2, kPressed = 3 };

std::uintptr_t state_of(HWND button) { return reinterpret_cast<std::uintptr_t>(GetPropA(button, HOVERMODE)); }
void set_state(HWND button, std::uintptr_t state) { SetPropA(button, HOVERMODE, reinterpret_cast<HANDLE>(state)); }

std::string picture_file(const char* letter) { return BMPTYPE + letter + sorvel::texts::kPictureExtension; }

// A memory DC holding a picture and its palette, realised. A picture that
// does not load leaves the DC its own 1 x 1 bitmap.
HDC picture_dc(HBITMAP picture, HPALETTE palette) {
  const HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, picture);
  if (palette != nullptr) {
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  return dc;
}

// Whether a DC holds a picture of its own rather than a memory DC's first
// bitmap: the pictures are DIB sections, that bitmap is not.
bool holds_picture(HDC dc) {
  BITMAP bm{};
  return dc != nullptr && GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm) != 0 && bm.bmBits != nullptr;
}

void on_create(HWND button) {
  HPALETTE palette = nullptr;
  const HBITMAP normal = LOADBMPFROMFILE(picture_file(sorvel::texts::kNormalPicture), palette);
  const HWND parent = GetParent(button);
  if (parent != nullptr) {
    RECT own;
    RECT parents;
    GetWindowRect(button, &own);
    GetWindowRect(parent, &parents);
    // Without its picture the button keeps the size it was made with.
    BITMAP bm{};
    if (normal == nullptr || GetObjectA(normal, sizeof bm, &bm) == 0) {
      bm.bmWidth = own.right - own.left;
      bm.bmHeight = own.bottom - own.top;
    }
    MoveWindow(button, own.left - parents.left - kFrameAllowanceX, own.top - parents.top - kFrameAllowanceY, bm.bmWidth,
               bm.bmHeight, FALSE);
  }
  SetPropA(button, NORMALBMP, picture_dc(normal, palette));
  // A picture that does not load leaves the palette of the load before.
  const HBITMAP hover = LOADBMPFROMFILE(picture_file(sorvel::texts::kHoverPicture), palette);
  SetPropA(button, HOVERBMP, picture_dc(hover, palette));
  const HBITMAP pressed = LOADBMPFROMFILE(picture_file(sorvel::texts::kPressedPicture), palette);
  SetPropA(button, PRESSBMP, picture_dc(pressed, palette));
  set_state(button, kNormal);

  const std::string shape_file = picture_file(sorvel::texts::kNormalPicture);
  const HRGN shape = BITMAPTOREGION(shape_file, kShapeKey, kShapeTolerance);
  if (shape == nullptr) return;  // rectangular, and no hover
  SetWindowRgn(button, shape, FALSE);
  // A second build for hit-testing: the first is the system's now.
  SetPropA(button, BUTTONRGN, BITMAPTOREGION(shape_file, kShapeKey, kShapeTolerance));
}

// Deletes a picture DC with the bitmap and palette selected into it. A
// palette two DCs share goes with the first; its second delete fails harmlessly.
void delete_picture_dc(HDC dc) {
  const HGDIOBJ picture = GetCurrentObject(dc, OBJ_BITMAP);
  const HGDIOBJ palette = GetCurrentObject(dc, OBJ_PAL);
  DeleteDC(dc);
  DeleteObject(picture);
  DeleteObject(palette);
}

void on_destroy(HWND button) {
  RemovePropA(button, HOVERMODE);
  if (const auto region = static_cast<HRGN>(GetPropA(button, BUTTONRGN))) DeleteObject(region);
  RemovePropA(button, BUTTONRGN);
  for (const char* name : {PRESSBMP, HOVERBMP, NORMALBMP}) {
    if (const auto dc = static_cast<HDC>(GetPropA(button, name))) delete_picture_dc(dc);
    RemovePropA(button, name);
  }
}

void on_paint(HWND button) {
  const char* shown = nullptr;
  switch (state_of(button)) {
    case kNormal:
      shown = NORMALBMP;
      break;
    case kHover:
      shown = HOVERBMP;
      break;
    case kPressed:
      shown = PRESSBMP;
      break;
    default:
      break;
  }
  HDC picture = shown != nullptr ? static_cast<HDC>(GetPropA(button, shown)) : nullptr;
  // A state whose picture did not load shows the normal one.
  if (picture != nullptr && !holds_picture(picture)) picture = static_cast<HDC>(GetPropA(button, NORMALBMP));
  if (picture == nullptr || !holds_picture(picture)) {
    ValidateRect(button, nullptr);  // nothing to show, and nothing to ask for again
    return;
  }
  RECT r;
  GetWindowRect(button, &r);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(button, &paint);
  BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, picture, 0, 0, SRCCOPY);
  EndPaint(button, &paint);
}

// The region is in window coordinates, the mouse in client coordinates;
// they differ only for a button with a frame.
POINT window_point(HWND button, LPARAM position) {
  POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};  // signed: left of or above the button while captured
  RECT outer;
  POINT client_corner{0, 0};
  GetWindowRect(button, &outer);
  ClientToScreen(button, &client_corner);
  p.x += client_corner.x - outer.left;
  p.y += client_corner.y - outer.top;
  return p;
}

void back_to_normal(HWND button) {
  set_state(button, kNormal);
  ReleaseCapture();
  InvalidateRect(button, nullptr, FALSE);
}

void on_mouse_move(HWND button, WPARAM keys, LPARAM position) {
  const auto region = static_cast<HRGN>(GetPropA(button, BUTTONRGN));
  const std::uintptr_t state = state_of(button);
  if (region == nullptr || state == kNotSetUp) return;
  const POINT p = window_point(button, position);
  if (!PtInRegion(region, p.x, p.y)) {
    back_to_normal(button);
    return;
  }
  if (state != kNormal) return;
  set_state(button, (keys & (MK_LBUTTON | MK_RBUTTON)) != 0 ? kPressed : kHover);
  SetCapture(button);
  InvalidateRect(button, nullptr, FALSE);
}

void on_left_button_down(HWND button) {
  SetCapture(button);
  set_state(button, kPressed);
  InvalidateRect(button, nullptr, FALSE);
}

void on_left_button_up(HWND button) {
  if (state_of(button) == kPressed) {
    // A click goes to no window when the button has no parent.
    if (const HWND parent = GetParent(button)) {
      PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
    }
  }
  back_to_normal(button);
}

}  // namespace

namespace sorvel {

LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_) {
  switch (IMSG) {
    case WM_CREATE:
      on_create(WND);
      return 0;
    case WM_DESTROY:
      on_destroy(WND);
      return 0;
    case WM_PAINT:
      on_paint(WND);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(WND, WPARAM_, LPARAM_);
      return 0;
    case WM_LBUTTONDOWN:
      on_left_button_down(WND);
      return 0;
    case WM_LBUTTONUP:
      on_left_button_up(WND);
      return 0;
    default:
      return DefWindowProcA(WND, IMSG, WPARAM_, LPARAM_);
  }
}

void register_image_button_class() {
  if (GetClassInfoExA(nullptr, SZHOVERCLASS, &WINDOWCLASSEX)) return;
  WINDOWCLASSEX.cbSize = sizeof WINDOWCLASSEX;
  WINDOWCLASSEX.style = 0;  // no double clicks: each press of one is a press
  WINDOWCLASSEX.lpfnWndProc = HOVERBUTTONHANDLER;
  WINDOWCLASSEX.cbClsExtra = 0;
  WINDOWCLASSEX.cbWndExtra = 0;
  WINDOWCLASSEX.hInstance = GetModuleHandleA(nullptr);
  WINDOWCLASSEX.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  WINDOWCLASSEX.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  WINDOWCLASSEX.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  WINDOWCLASSEX.lpszMenuName = nullptr;
  WINDOWCLASSEX.lpszClassName = SZHOVERCLASS;
  WINDOWCLASSEX.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  RegisterClassExA(&WINDOWCLASSEX);
}

}  // namespace sorvel
