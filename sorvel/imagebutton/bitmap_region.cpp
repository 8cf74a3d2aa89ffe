// BITMAPTOREGION: the pixels of a BMP picture that are not of a key colour,
// as a region: one rectangle per run of them in a row, gathered in movable
// global memory and handed over in pieces of at most 2000 that are OR-ed
// together, top row first.
#include <cstdint>
#include <cstring>

#include "sorvel/sorvel.h"

namespace {

constexpr DWORD kAllocUnit = 100;    // rectangles: the buffer's first size and its step
constexpr DWORD kPieceRects = 2000;  // rectangles handed over at a time
constexpr DWORD kHeaderBytes = sizeof(RGNDATAHEADER);
static_assert(kHeaderBytes == 32 && sizeof(RECT) == 16);

SIZE_T buffer_bytes(DWORD capacity) { return kHeaderBytes + SIZE_T{16} * capacity; }

// The rectangle buffer: a movable block, locked but while it grows.
class RunBuffer {
 public:
  RunBuffer() : memory_(GlobalAlloc(GMEM_MOVEABLE, buffer_bytes(capacity_))) {
    if (memory_ != nullptr) data_ = static_cast<BYTE*>(GlobalLock(memory_));
    if (data_ != nullptr) reset();
  }
  ~RunBuffer() {
    if (memory_ != nullptr) GlobalFree(memory_);  // still locked, as it may be
  }
  RunBuffer(const RunBuffer&) = delete;
  RunBuffer& operator=(const RunBuffer&) = delete;

  bool ready() const { return data_ != nullptr; }

  // Adds a run and, at 2000 of them, OR-s them into `result`; false when
  // the buffer cannot grow.
  bool add(LONG left, LONG top, LONG right, HRGN& result) {
    if (header().nCount >= capacity_) {
      GlobalUnlock(memory_);
      capacity_ += kAllocUnit;
      const HGLOBAL grown = GlobalReAlloc(memory_, buffer_bytes(capacity_), GMEM_MOVEABLE);
      data_ = grown != nullptr ? static_cast<BYTE*>(GlobalLock(memory_)) : nullptr;
      if (data_ == nullptr) return false;
    }
    RECT run;
    SetRect(&run, left, top, right, top + 1);
    RGNDATAHEADER& h = header();
    std::memcpy(data_ + kHeaderBytes + SIZE_T{16} * h.nCount, &run, sizeof run);
    if (left < h.rcBound.left) h.rcBound.left = left;
    if (top < h.rcBound.top) h.rcBound.top = top;
    if (right > h.rcBound.right) h.rcBound.right = right;
    if (top + 1 > h.rcBound.bottom) h.rcBound.bottom = top + 1;
    ++h.nCount;
    if (h.nCount == kPieceRects) flush(result);
    return true;
  }

  // Makes a piece of what the buffer holds, even of nothing, and OR-s it
  // into `result` (or makes it the result).
  void flush(HRGN& result) {
    const HRGN piece =
        ExtCreateRegion(nullptr, static_cast<DWORD>(buffer_bytes(capacity_)), reinterpret_cast<const RGNDATA*>(data_));
    if (result != nullptr) {
      CombineRgn(result, result, piece, RGN_OR);
      DeleteObject(piece);
    } else {
      result = piece;
    }
    reset();
  }

 private:
  RGNDATAHEADER& header() { return *reinterpret_cast<RGNDATAHEADER*>(data_); }
  void reset() { header() = RGNDATAHEADER{kHeaderBytes, RDH_RECTANGLES, 0, 0, {0x7FFFFFFF, 0x7FFFFFFF, 0, 0}}; }

  DWORD capacity_ = kAllocUnit;
  HGLOBAL memory_;
  BYTE* data_ = nullptr;
};

// Key bounds of one channel: from the key up by the tolerance, cut at 255.
struct Bounds {
  BYTE low;
  BYTE high;
  bool holds(BYTE value) const { return value >= low && value <= high; }
};

Bounds bounds_of(std::uint32_t channel, BYTE tolerance) {
  const std::uint32_t high = channel + tolerance;
  return {static_cast<BYTE>(channel), static_cast<BYTE>(high <= 255 ? high : 255)};
}

// The runs of the 32-bit copy as a region; the buffer is freed on return.
// Null, with every piece already made deleted, when the buffer cannot be
// had or grown.
HRGN region_of_copy(HBITMAP copy, LONG width, LONG height, std::uint32_t key, BYTE tolerance) {
  BITMAP bm32{};
  GetObjectA(copy, sizeof bm32, &bm32);
  while (bm32.bmWidthBytes % 4 != 0) ++bm32.bmWidthBytes;
  const Bounds red = bounds_of(key & 0xFF, tolerance);
  const Bounds green = bounds_of((key >> 8) & 0xFF, tolerance);
  const Bounds blue = bounds_of((key >> 16) & 0xFF, tolerance);
  // Red first, then green, then blue: the first out of range makes the pixel opaque.
  auto transparent = [&](std::uint32_t pixel) {
    return red.holds(static_cast<BYTE>(pixel >> 16)) && green.holds(static_cast<BYTE>(pixel >> 8)) &&
           blue.holds(static_cast<BYTE>(pixel));
  };

  HRGN result = nullptr;
  RunBuffer runs;
  bool whole = runs.ready();
  // The last row in memory is the picture's top row: the copy is bottom-up.
  const BYTE* row =
      static_cast<const BYTE*>(bm32.bmBits) + static_cast<std::ptrdiff_t>(bm32.bmHeight - 1) * bm32.bmWidthBytes;
  for (LONG y = 0; whole && y < height; ++y, row -= bm32.bmWidthBytes) {
    for (LONG x = 0; whole && x < width; ++x) {
      const LONG start = x;
      for (; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        if (transparent(pixel)) break;
      }
      if (x > start) whole = runs.add(start, y, x, result);
    }
  }
  if (whole) {
    runs.flush(result);
  } else if (result != nullptr) {
    DeleteObject(result);
    result = nullptr;
  }
  return result;
}

}  // namespace

HRGN BITMAPTOREGION(std::string_view BMPNAME, std::uint32_t TRANSCOLOR, std::uint8_t TOLERANCE) {
  // The channels come out of the colour as a signed 32-bit number.
  if (TRANSCOLOR > 0x7FFFFFFF) sorvel::argument_range_error("BITMAPTOREGION: TRANSCOLOR", TRANSCOLOR, 0, 0x7FFFFFFF);
  HPALETTE palette = nullptr;
  const HBITMAP bitmap = LOADBMPFROMFILE(BMPNAME, palette);
  if (bitmap == nullptr) return nullptr;
  HRGN result = nullptr;
  const HDC memory = CreateCompatibleDC(nullptr);
  if (memory != nullptr) {
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP copy = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy != nullptr) {
      const HGDIOBJ kept = SelectObject(memory, copy);
      // The picture into 32 bits, through its palette.
      const HDC copying = CreateCompatibleDC(nullptr);
      const HGDIOBJ kept_picture = SelectObject(copying, bitmap);
      const HPALETTE kept_palette = SelectPalette(copying, palette, TRUE);
      RealizePalette(copying);
      BitBlt(memory, 0, 0, bm.bmWidth, bm.bmHeight, copying, 0, 0, SRCCOPY);
      SelectPalette(copying, kept_palette, FALSE);
      SelectObject(copying, kept_picture);
      DeleteDC(copying);

      result = region_of_copy(copy, bm.bmWidth, bm.bmHeight, TRANSCOLOR, TOLERANCE);
      SelectObject(memory, kept);
      DeleteObject(copy);
    }
    DeleteDC(memory);
  }
  DeleteObject(palette);
  DeleteObject(bitmap);
  return result;
}
