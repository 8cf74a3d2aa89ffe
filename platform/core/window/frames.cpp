// The fixed frames of our windows: the non-client insets a style gives, and
// the system metrics that describe them.
#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/win32.h"

namespace {

constexpr int kCaptionHeight = 16;
constexpr int kFrameWidth = 3;

}  // namespace

namespace platform::core {

RECT frame_insets(DWORD style, Frame* frame) {
  const bool child = (style & WS_CHILD) != 0;
  const bool popup = (style & WS_POPUP) != 0;
  // A top-level window that is not a popup always has a caption.
  if (!child && ((style & WS_CAPTION) == WS_CAPTION || !popup)) {
    *frame = Frame::kCaption;
    return {kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth, kFrameWidth};
  }
  if ((style & (WS_DLGFRAME | WS_THICKFRAME)) != 0) {
    *frame = Frame::kBorder;
    return {kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth};
  }
  if ((style & WS_BORDER) != 0) {
    *frame = Frame::kBorder;
    return {1, 1, 1, 1};
  }
  *frame = Frame::kNone;
  return {0, 0, 0, 0};
}

}  // namespace platform::core

int GetSystemMetrics(int index) {
  platform::core::Desktop& d = platform::core::desktop();
  switch (index) {
    case SM_CXSCREEN:
      return d.driver().screen_size().x;
    case SM_CYSCREEN:
      return d.driver().screen_size().y;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return kFrameWidth;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return d.driver().cursor_size();
    case SM_CMOUSEBUTTONS:
      return 3;
    default:
      return 0;
  }
}
