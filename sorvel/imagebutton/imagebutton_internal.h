// What the image-button subsystem offers the rest of the library.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32.h"

namespace sorvel {

// The last step of WINDOWREGISTER: the "IMAGEBUTTON" class, unless it
// exists already. Its result counts nowhere.
void register_image_button_class();

// The class's window procedure, reached through the class.
LRESULT HOVERBUTTONHANDLER(HWND WND, UINT IMSG, WPARAM WPARAM_, LPARAM LPARAM_);

// BITMAPTOREGION's middle steps, apart so that they can be measured one by one.

// The picture into the DC holding its 32-bit copy: through a copying DC
// with the picture and its palette (forced to the background) selected and
// realised, one block copy of `width` x `height`, everything put back.
void copy_through_palette(HDC into, HBITMAP picture, HPALETTE palette, LONG width, LONG height);

// The runs of pixels not of a key colour in a bottom-up 32-bit DIB, top row
// first, each row left to right: each maximal run of a row is one
// rectangle one pixel high. A pixel is of the key when its red, green and
// blue each lie from the key's (TRANSCOLOR, 0x00BBGGRR) up by the tolerance,
// cut at 255.
class KeyRuns {
 public:
  // `copy`: the DIB's record, its stride a multiple of 4; its first
  // `width` x `height` pixels are scanned.
  KeyRuns(const BITMAP& copy, LONG width, LONG height, std::uint32_t key, BYTE tolerance);
  // False when the memory for a row's marks could not be had.
  bool ready() const { return height_ == 0 || holes_ != nullptr; }
  // The next run; false after the last.
  bool next(RECT& run);

 private:
  void mark_row();
  LONG next_where(LONG from, bool hole) const;

  struct Bounds {
    unsigned low;
    unsigned span;  // high - low
  };
  Bounds red_{}, green_{}, blue_{};
  const BYTE* row_ = nullptr;
  LONG stride_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
  LONG y_ = 0;
  LONG x_ = 0;
  bool marked_ = false;
  std::size_t words_ = 0;
  std::unique_ptr<std::uint64_t[]> holes_;  // bit x: pixel x of the row is of the key
};

}  // namespace sorvel
