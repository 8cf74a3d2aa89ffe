// BITMAPTOREGION: the pixels of a BMP picture that are not of a key colour,
// as a region: one rectangle per run of them in a row, gathered in movable
// global memory and handed over in pieces of at most 2000 that are OR-ed
// together, top row first.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "sorvel/imagebutton/imagebutton_internal.h"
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
    const RECT run{left, top, right, top + 1};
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

// The runs of the 32-bit copy as a region; the buffer is freed on return.
// Null, with every piece already made deleted, when the buffer cannot be
// had or grown.
HRGN region_of_copy(HBITMAP copy, LONG width, LONG height, std::uint32_t key, BYTE tolerance) {
  BITMAP bm32{};
  GetObjectA(copy, sizeof bm32, &bm32);
  while (bm32.bmWidthBytes % 4 != 0) ++bm32.bmWidthBytes;
  HRGN result = nullptr;
  RunBuffer runs;
  sorvel::KeyRuns scan(bm32, width, height, key, tolerance);
  bool whole = runs.ready() && scan.ready();
  RECT run;
  while (whole && scan.next(run)) whole = runs.add(run.left, run.top, run.right, result);
  if (whole) {
    runs.flush(result);
  } else if (result != nullptr) {
    DeleteObject(result);
    result = nullptr;
  }
  return result;
}

}  // namespace

namespace sorvel {

KeyRuns::KeyRuns(const BITMAP& copy, LONG width, LONG height, std::uint32_t key, BYTE tolerance)
    : stride_(copy.bmWidthBytes), width_(width), height_(height) {
  auto bounds_of = [tolerance](std::uint32_t channel) {
    const std::uint32_t high = channel + tolerance;
    return Bounds{channel, (high <= 255 ? high : 255) - channel};
  };
  red_ = bounds_of(key & 0xFF);
  green_ = bounds_of((key >> 8) & 0xFF);
  blue_ = bounds_of((key >> 16) & 0xFF);
  if (width <= 0 || height <= 0) {
    height_ = 0;  // no runs
    return;
  }
  // The last row in memory is the picture's top row: the copy is bottom-up.
  row_ = static_cast<const BYTE*>(copy.bmBits) + static_cast<std::ptrdiff_t>(copy.bmHeight - 1) * stride_;
  // One word more than the row needs: the bits past its end are marked,
  // so that a run at the row's end stops there.
  words_ = static_cast<std::size_t>(width) / 64 + 1;
  holes_.reset(new (std::nothrow) std::uint64_t[words_]);
}

void KeyRuns::mark_row() {
  // Without branches on the pixels, which a picture of noise would
  // mispredict one time in two: a flag a pixel, in a loop the compiler can
  // make vector code of, then the flags packed eight at a time.
  for (std::size_t w = 0; w < words_; ++w) {
    const LONG first = static_cast<LONG>(w * 64);
    const LONG count = width_ - first < 64 ? width_ - first : 64;
    alignas(8) std::uint8_t flags[64];
    for (LONG i = 0; i < count; ++i) {
      std::uint32_t value;  // blue in the low byte, red in the third
      std::memcpy(&value, row_ + static_cast<std::ptrdiff_t>(first + i) * 4, 4);
      flags[i] = static_cast<std::uint8_t>(((value >> 16 & 0xFF) - red_.low <= red_.span) &
                                           ((value >> 8 & 0xFF) - green_.low <= green_.span) &
                                           ((value & 0xFF) - blue_.low <= blue_.span));
    }
    for (LONG i = count; i < 64; ++i) flags[i] = 1;  // past the row's end
    std::uint64_t bits = 0;
    for (int group = 0; group < 8; ++group) {
      std::uint64_t eight;
      std::memcpy(&eight, flags + 8 * group, 8);
      // Bytes of 0 or 1 into eight bits, the first byte's the lowest.
      bits |= (eight * 0x0102040810204080u >> 56) << (8 * group);
    }
    holes_[w] = bits;
  }
  marked_ = true;
}

// The first x from `from` on whose pixel is a hole (or is not); a hole is
// always found, past the row's end if not before.
LONG KeyRuns::next_where(LONG from, bool hole) const {
  std::size_t w = static_cast<std::size_t>(from) / 64;
  const std::uint64_t flip = hole ? 0 : ~std::uint64_t{0};
  std::uint64_t word = (holes_[w] ^ flip) & (~std::uint64_t{0} << (from % 64));
  while (word == 0) {
    if (++w == words_) return width_;
    word = holes_[w] ^ flip;
  }
  return static_cast<LONG>(w * 64) + std::countr_zero(word);
}

bool KeyRuns::next(RECT& run) {
  while (y_ < height_) {
    if (!marked_) mark_row();
    const LONG left = next_where(x_, false);
    if (left < width_) {
      // The hole that ends the run is passed over by the next search.
      x_ = next_where(left, true);
      run = RECT{left, y_, x_, y_ + 1};
      return true;
    }
    ++y_;
    x_ = 0;
    marked_ = false;
    row_ -= stride_;
  }
  return false;
}

void copy_through_palette(HDC into, HBITMAP picture, HPALETTE palette, LONG width, LONG height) {
  const HDC copying = CreateCompatibleDC(nullptr);
  const HGDIOBJ kept_picture = SelectObject(copying, picture);
  const HPALETTE kept_palette = SelectPalette(copying, palette, TRUE);
  RealizePalette(copying);
  BitBlt(into, 0, 0, width, height, copying, 0, 0, SRCCOPY);
  SelectPalette(copying, kept_palette, FALSE);
  SelectObject(copying, kept_picture);
  DeleteDC(copying);
}

}  // namespace sorvel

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
      sorvel::copy_through_palette(memory, bitmap, palette, bm.bmWidth, bm.bmHeight);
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
