/*
 * Reads, writes, converts and scales device-independent bitmaps held as DibImage. make_dib checks
 * the format and allocates rows padded to 4 bytes. packed_value and store_packed_value get and set
 * one pixel's raw value at any depth, and read_pixel and packed_colour turn raw values into
 * COLORREF and back through the colour table or the channel masks. copy_pixels takes the fastest
 * fitting path: memcpy for matching formats, table or 24-bit lookups into 32-bit XRGB (with an
 * AVX-512 path for 8 bits), per-pixel reads into XRGB, or a general conversion. stretched and
 * converted_to_32_bits build new images from these.
 */
#include "platform/core/dib_pixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/win32.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::core {
namespace {

// Where a mask's field starts and how wide it is.
struct Field {
  unsigned shift = 0;
  unsigned bits = 0;
};

// A field is the lowest run of set bits: 0x03E0 gives shift 5 and width 5; set bits above a gap
// are ignored.
Field field_of(DWORD mask) {
  if (mask == 0) return {};
  const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
  return {shift, static_cast<unsigned>(std::countr_one(mask >> shift))};
}

BYTE expand(DWORD value, Field field) {
  if (field.bits == 0) return 0;
  // A full 32-bit field needs its own mask, since shifting 1u by 32 is undefined.
  const DWORD top = field.bits >= 32 ? 0xFFFFFFFFu : (1u << field.bits) - 1u;
  value = (value >> field.shift) & top;
  // Fields of 8 bits or more keep their top 8 bits; narrower ones are rescaled with rounding, so a
  // 5-bit 31 gives (31 * 255 + 15) / 31 = 255 and 16 gives 132.
  if (field.bits >= 8) return static_cast<BYTE>(value >> (field.bits - 8));
  return static_cast<BYTE>((value * 255u + top / 2) / top);  // full scale is 255
}

DWORD pack(BYTE value, Field field) {
  if (field.bits == 0) return 0;
  // The reverse of expand by truncation: 255 into 5 bits keeps its top bits as 31, 132 gives 16;
  // wider fields leave their low bits zero.
  const DWORD scaled = field.bits >= 8 ? static_cast<DWORD>(value) << (field.bits - 8) : value >> (8 - field.bits);
  return scaled << field.shift;
}

void default_masks(WORD bits, DWORD masks[3]) {
  if (bits == 16) {
    // 16 bits defaults to 5-5-5 with the top bit unused; other depths get the 8-bit layout, which
    // 24-bit reads do not consult.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    masks[0] = 0x00FF0000, masks[1] = 0x0000FF00, masks[2] = 0x000000FF;
  }
}

int nearest_entry(const std::vector<RGBQUAD>& table, COLORREF color) {
  int best = 0;
  // The start exceeds the largest possible distance, 3 * 255 * 255, so an entry is always chosen;
  // ties keep the lowest index, and an empty table yields 0.
  long best_distance = 1L << 30;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const long dr = table[i].rgbRed - GetRValue(color);
    const long dg = table[i].rgbGreen - GetGValue(color);
    const long db = table[i].rgbBlue - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    if (d < best_distance) best_distance = d, best = static_cast<int>(i);
  }
  return best;
}

}  // namespace

// Rows are padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, rounded up to 96, so 12
// bytes. Zero marks an unusable width or depth or a row over kMaxBitmapBytes.
std::size_t dib_stride(std::int64_t width, unsigned bits_per_pixel) {
  if (width <= 0 || bits_per_pixel == 0 || bits_per_pixel > 32) return 0;
  // Computed in 64 bits so a large width times 32 cannot wrap before the limit check.
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * bits_per_pixel;
  const std::uint64_t stride = ((bits + 31) / 32) * 4;
  return stride <= kMaxBitmapBytes ? static_cast<std::size_t>(stride) : 0;
}

// Multi-byte values are little-endian. Below 8 bits pixels fill each byte from its top bit: at 4
// bits pixel 0 is the high nibble (shift 8 - 4 - 0 = 4) and pixel 1 the low one (shift 0).
DWORD packed_value(const BYTE* row, std::size_t x, unsigned bits_per_pixel) {
  switch (bits_per_pixel) {
    case 16:
      return static_cast<DWORD>(row[x * 2] | row[x * 2 + 1] << 8);
    case 24:
      return static_cast<DWORD>(row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16);
    case 32: {
      DWORD value = 0;
      std::memcpy(&value, row + x * 4, 4);
      return value;
    }
    default: {
      const std::size_t bit = x * bits_per_pixel;
      return (row[bit / 8] >> (8 - bits_per_pixel - bit % 8)) & ((1u << bits_per_pixel) - 1u);
    }
  }
}

void store_packed_value(BYTE* row, std::size_t x, unsigned bits_per_pixel, DWORD value) {
  switch (bits_per_pixel) {
    case 16:
    case 24:
    case 32: {
      const std::size_t bytes = bits_per_pixel / 8u;
      for (std::size_t i = 0; i < bytes; ++i) row[x * bytes + i] = static_cast<BYTE>(value >> (8 * i));
      return;
    }
    default: {
      // Read-modify-write so the other pixels sharing the byte keep their bits.
      const std::size_t bit = x * bits_per_pixel;
      const unsigned shift = 8 - bits_per_pixel - bit % 8;
      const unsigned mask = ((1u << bits_per_pixel) - 1u) << shift;
      row[bit / 8] = static_cast<BYTE>((row[bit / 8] & ~mask) | ((value << shift) & mask));
      return;
    }
  }
}

// A negative height asks for top-down rows. BI_BITFIELDS is accepted only at 16 or 32 bits, and
// every outcome, success included, is reported through error.
std::optional<DibImage> make_dib(LONG width, LONG height, WORD bits_per_pixel, DWORD compression, const DWORD* masks,
                                 std::span<const RGBQUAD> colors, DWORD& error) {
  constexpr std::array<WORD, 6> kDepths = {1, 4, 8, 16, 24, 32};
  const bool known_depth = std::find(kDepths.begin(), kDepths.end(), bits_per_pixel) != kDepths.end();
  const bool fields = compression == BI_BITFIELDS;
  // The most negative LONG is refused because negating it overflows.
  if (!known_depth || width <= 0 || height == 0 || height == std::numeric_limits<LONG>::min() ||
      (compression != BI_RGB && !fields) || (fields && bits_per_pixel != 16 && bits_per_pixel != 32)) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  const LONG rows = height < 0 ? -height : height;
  const std::size_t stride = dib_stride(width, bits_per_pixel);
  // The product is taken in 64 bits so a huge stride times rows cannot wrap past the limit.
  if (stride == 0 || static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(rows) > kMaxBitmapBytes) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    return std::nullopt;
  }
  DibImage image;
  if (!image.pixels.allocate(stride * static_cast<std::size_t>(rows))) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    return std::nullopt;
  }
  image.width = width;
  image.height = rows;
  image.bits_per_pixel = bits_per_pixel;
  image.stride = static_cast<LONG>(stride);
  image.top_down = height < 0;
  image.compression = compression;
  // Bit fields without masks fall back to the defaults, as BI_RGB does.
  if (fields && masks != nullptr) {
    std::copy(masks, masks + 3, image.masks);
  } else {
    default_masks(bits_per_pixel, image.masks);
  }
  if (bits_per_pixel <= 8) {
    // The table ends up with exactly 2^bits entries: extra colours are dropped.
    const std::size_t entries = std::min<std::size_t>(colors.size(), std::size_t{1} << bits_per_pixel);
    image.color_table.assign(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(entries));
    // A short table leaves the rest of the indices black.
    image.color_table.resize(std::size_t{1} << bits_per_pixel, RGBQUAD{0, 0, 0, 0});
  }
  error = ERROR_SUCCESS;
  return image;
}

COLORREF read_pixel(const DibImage& image, LONG x, LONG y) {
  // Outside the image, or with no pixels, the result is kInvalidColor.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || image.pixels.data() == nullptr) return kInvalidColor;
  const DWORD value = packed_value(image.row(y), static_cast<std::size_t>(x), image.bits_per_pixel);
  switch (image.bits_per_pixel) {
    case 1:
    case 4:
    case 8: {
      if (value >= image.color_table.size()) return 0;
      const RGBQUAD c = image.color_table[value];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    case 16:
    case 32:
      return RGB(expand(value, field_of(image.masks[0])), expand(value, field_of(image.masks[1])),
                 expand(value, field_of(image.masks[2])));
    case 24:
      // 24-bit pixels are stored as blue, green, red from the lowest byte up.
      return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
    default:
      return kInvalidColor;
  }
}

DWORD packed_colour(const DibImage& image, COLORREF color) {
  switch (image.bits_per_pixel) {
    case 1:
    case 4:
    case 8:
      // Table images get the nearest entry, not an exact match.
      return static_cast<DWORD>(nearest_entry(image.color_table, color));
    case 16:
    case 32:
      return pack(GetRValue(color), field_of(image.masks[0])) | pack(GetGValue(color), field_of(image.masks[1])) |
             pack(GetBValue(color), field_of(image.masks[2]));
    // Any other depth is packed with blue lowest, the byte order store_packed_value writes for 24
    // bits.
    default:
      return static_cast<DWORD>(GetRValue(color)) << 16 | static_cast<DWORD>(GetGValue(color)) << 8 |
             GetBValue(color);
  }
}

void write_pixel(DibImage& image, LONG x, LONG y, COLORREF color) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || image.pixels.data() == nullptr) return;
  store_packed_value(image.row(y), static_cast<std::size_t>(x), image.bits_per_pixel, packed_colour(image, color));
}

void fill_pixels(DibImage& image, RECT area, COLORREF color) {
  // The area is clipped to the image first, so rectangles reaching outside it are cut down, and
  // the colour is packed once for the whole fill.
  area = {std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min(area.right, image.width),
          std::min(area.bottom, image.height)};
  if (area.left >= area.right || area.top >= area.bottom || image.pixels.data() == nullptr) return;
  const DWORD value = packed_colour(image, color);
  for (LONG y = area.top; y < area.bottom; ++y) {
    BYTE* row = image.row(y);
    for (LONG x = area.left; x < area.right; ++x) {
      store_packed_value(row, static_cast<std::size_t>(x), image.bits_per_pixel, value);
    }
  }
}

namespace {

// 32 bits with red, green and blue in the low three bytes, as the display
// takes them.
bool is_xrgb32(const DibImage& image) {
  return image.bits_per_pixel == 32 && image.masks[0] == 0x00FF0000 && image.masks[1] == 0x0000FF00 &&
         image.masks[2] == 0x000000FF;
}

bool same_format(const DibImage& a, const DibImage& b) {
  if (a.bits_per_pixel != b.bits_per_pixel) return false;
  // Tables compare by red, green and blue only, ignoring the reserved byte; 24-bit images have no
  // masks to compare.
  if (a.bits_per_pixel <= 8) {
    return a.color_table.size() == b.color_table.size() &&
           std::equal(a.color_table.begin(), a.color_table.end(), b.color_table.begin(),
                      [](const RGBQUAD& x, const RGBQUAD& y) {
                        return x.rgbRed == y.rgbRed && x.rgbGreen == y.rgbGreen && x.rgbBlue == y.rgbBlue;
                      });
  }
  return a.bits_per_pixel == 24 || std::equal(a.masks, a.masks + 3, b.masks);
}

std::uint32_t xrgb_of(const RGBQUAD& c) {
  return static_cast<std::uint32_t>(c.rgbRed) << 16 | static_cast<std::uint32_t>(c.rgbGreen) << 8 | c.rgbBlue;
}

std::uint32_t xrgb_of(COLORREF c) {
  return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
         GetBValue(c);
}

#if defined(__x86_64__)
// GCC 12 takes the intrinsics' undefined start values for uninitialised ones.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// 8-bit indices through a 256-colour table, 64 pixels at a time, with the
// table held in registers as four planes of bytes (one per byte of the
// colour) and looked up with byte permutes: as fast as copying the result.
// The pixels past the last whole 64 are left to the caller.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t indexed8_to_xrgb_vbmi(
    const BYTE* in, std::uint32_t* to, std::size_t width, const std::uint32_t* colors) {
  // Each plane holds one byte of all 256 colours, split below into four 64-byte registers.
  alignas(64) BYTE planes[4][256];
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t p = 0; p < 4; ++p) planes[p][i] = static_cast<BYTE>(colors[i] >> (8 * p));
  }
  __m512i table[4][4];
  for (std::size_t p = 0; p < 4; ++p) {
    for (std::size_t q = 0; q < 4; ++q) table[p][q] = _mm512_load_si512(planes[p] + 64 * q);
  }
  std::size_t i = 0;
  for (; i + 64 <= width; i += 64) {
    const __m512i index = _mm512_loadu_si512(in + i);
    // The top bit of each index byte chooses between the two halves of the table.
    const __mmask64 upper_half = _mm512_movepi8_mask(index);  // indices 128 to 255
    __m512i plane[4];
    for (std::size_t p = 0; p < 4; ++p) {
      // Each two-register permute looks up 128 entries by an index's low 7 bits: low covers
      // entries 0 to 127, high 128 to 255, and the blend keeps the one the top bit selects.
      const __m512i low = _mm512_permutex2var_epi8(table[p][0], index, table[p][1]);
      const __m512i high = _mm512_permutex2var_epi8(table[p][2], index, table[p][3]);
      plane[p] = _mm512_mask_blend_epi8(upper_half, low, high);
    }
    // Bytes to pixels: each 128-bit lane k holds pixels 16k to 16k + 15 in
    // four groups of four, which the lane shuffles put back in order.
    const __m512i low01 = _mm512_unpacklo_epi8(plane[0], plane[1]);
    const __m512i high01 = _mm512_unpackhi_epi8(plane[0], plane[1]);
    const __m512i low23 = _mm512_unpacklo_epi8(plane[2], plane[3]);
    const __m512i high23 = _mm512_unpackhi_epi8(plane[2], plane[3]);
    const __m512i group0 = _mm512_unpacklo_epi16(low01, low23);
    const __m512i group1 = _mm512_unpackhi_epi16(low01, low23);
    const __m512i group2 = _mm512_unpacklo_epi16(high01, high23);
    const __m512i group3 = _mm512_unpackhi_epi16(high01, high23);
    const __m512i lanes01_0 = _mm512_shuffle_i32x4(group0, group1, 0x44);
    const __m512i lanes01_2 = _mm512_shuffle_i32x4(group2, group3, 0x44);
    const __m512i lanes23_0 = _mm512_shuffle_i32x4(group0, group1, 0xEE);
    const __m512i lanes23_2 = _mm512_shuffle_i32x4(group2, group3, 0xEE);
    // 0x88 takes lane 0 of each group, giving pixels i to i + 15 in order; 0xDD takes lane 1 for i
    // + 16 to i + 31; the 0xEE pair does the same for lanes 2 and 3.
    _mm512_storeu_si512(to + i, _mm512_shuffle_i32x4(lanes01_0, lanes01_2, 0x88));
    _mm512_storeu_si512(to + i + 16, _mm512_shuffle_i32x4(lanes01_0, lanes01_2, 0xDD));
    _mm512_storeu_si512(to + i + 32, _mm512_shuffle_i32x4(lanes23_0, lanes23_2, 0x88));
    _mm512_storeu_si512(to + i + 48, _mm512_shuffle_i32x4(lanes23_0, lanes23_2, 0xDD));
  }
  // The count handled, a multiple of 64, where the scalar loops resume.
  return i;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool has_byte_permutes() {
  // Checked once and kept in a static for every later row.
  static const bool supported = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
  return supported;
}
#endif

// One row of a colour-table image into 32-bit pixels through `colors`.
void indexed_row_to_xrgb(const BYTE* from, std::size_t from_x, unsigned bits, std::uint32_t* to, std::size_t width,
                         const std::uint32_t* colors) {
  // colors must have an entry for every index the depth allows; copy_pixels sizes it to 2^bits.
  if (bits == 8) {
    const BYTE* in = from + from_x;
    std::size_t i = 0;
#if defined(__x86_64__)
    if (width >= 64 && has_byte_permutes()) i = indexed8_to_xrgb_vbmi(in, to, width, colors);
#endif
    // Unrolled by four; the loop after it takes the last one to three pixels.
    for (; i + 4 <= width; i += 4) {
      to[i] = colors[in[i]];
      to[i + 1] = colors[in[i + 1]];
      to[i + 2] = colors[in[i + 2]];
      to[i + 3] = colors[in[i + 3]];
    }
    for (; i < width; ++i) to[i] = colors[in[i]];
    return;
  }
  // 1- and 4-bit rows go through packed_value, one pixel at a time.
  for (std::size_t i = 0; i < width; ++i) to[i] = colors[packed_value(from, from_x + i, bits)];
}

void rgb24_row_to_xrgb(const BYTE* from, std::size_t from_x, std::uint32_t* to, std::size_t width) {
  const BYTE* in = from + from_x * 3;
  for (std::size_t i = 0; i < width; ++i, in += 3) {
    to[i] = static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[1]) << 8 | in[0];
  }
}

// Colours by value, for copies into colour-table images.
class NearestEntries {
 public:
  explicit NearestEntries(const DibImage& image) : image_(image) {}
  // Remembers only the last colour and its index, so a run of one colour costs one table search;
  // the image must outlive this object.
  DWORD operator()(COLORREF color) {
    if (color == last_color_) return last_index_;
    last_color_ = color;
    last_index_ = packed_colour(image_, color);
    return last_index_;
  }

 private:
  const DibImage& image_;
  COLORREF last_color_ = kInvalidColor;
  DWORD last_index_ = 0;
};

}  // namespace

void copy_pixels(const DibImage& from, LONG from_x, LONG from_y, DibImage& to, LONG to_x, LONG to_y, LONG width,
                 LONG height) {
  // The rectangles are not clipped here: both must lie inside their images.
  if (width <= 0 || height <= 0) return;
  const unsigned bits = from.bits_per_pixel;
  const auto w = static_cast<std::size_t>(width);
  // Below 8 bits memcpy needs both starts and the width on byte boundaries: at 4 bits, from_x 2,
  // to_x 4 and width 6 qualify, from_x 1 does not.
  const bool byte_aligned = bits >= 8 || ((static_cast<std::size_t>(from_x) * bits) % 8 == 0 &&
                                          (static_cast<std::size_t>(to_x) * bits) % 8 == 0 && (w * bits) % 8 == 0);
  if (same_format(from, to) && byte_aligned) {
    for (LONG r = 0; r < height; ++r) {
      std::memcpy(to.row(to_y + r) + static_cast<std::size_t>(to_x) * bits / 8,
                  from.row(from_y + r) + static_cast<std::size_t>(from_x) * bits / 8, w * bits / 8);
    }
    return;
  }
  if (is_xrgb32(to) && (bits <= 8 || bits == 24)) {
    // For 24 bits the shift is 0, leaving one unused entry; indices past a short source table stay
    // black.
    std::vector<std::uint32_t> colors(std::size_t{1} << (bits <= 8 ? bits : 0), 0);
    for (std::size_t i = 0; bits <= 8 && i < colors.size() && i < from.color_table.size(); ++i) {
      colors[i] = xrgb_of(from.color_table[i]);
    }
    for (LONG r = 0; r < height; ++r) {
      auto* out = reinterpret_cast<std::uint32_t*>(to.row(to_y + r)) + to_x;
      if (bits == 24) {
        rgb24_row_to_xrgb(from.row(from_y + r), static_cast<std::size_t>(from_x), out, w);
      } else {
        indexed_row_to_xrgb(from.row(from_y + r), static_cast<std::size_t>(from_x), bits, out, w, colors.data());
      }
    }
    return;
  }
  // Masked sources reach XRGB pixel by pixel through read_pixel.
  if (is_xrgb32(to)) {
    for (LONG r = 0; r < height; ++r) {
      auto* out = reinterpret_cast<std::uint32_t*>(to.row(to_y + r)) + to_x;
      for (LONG i = 0; i < width; ++i) out[i] = xrgb_of(read_pixel(from, from_x + i, from_y + r));
    }
    return;
  }
  NearestEntries nearest(to);
  for (LONG r = 0; r < height; ++r) {
    BYTE* out = to.row(to_y + r);
    for (LONG i = 0; i < width; ++i) {
      const COLORREF color = read_pixel(from, from_x + i, from_y + r);
      // Table targets search for the nearest entry, cached; masked and 24-bit targets pack
      // directly.
      const DWORD value = to.bits_per_pixel <= 8 ? nearest(color) : packed_colour(to, color);
      store_packed_value(out, static_cast<std::size_t>(to_x + i), to.bits_per_pixel, value);
    }
  }
}

// Nearest-neighbour scaling that keeps the source's format and orientation and copies raw values
// without conversion.
std::optional<DibImage> stretched(const DibImage& from, LONG width, LONG height, DWORD& error) {
  std::optional<DibImage> to = make_dib(width, from.top_down ? -height : height, from.bits_per_pixel, from.compression,
                                        from.masks, from.color_table, error);
  if (!to) return std::nullopt;
  for (LONG row = 0; row < height; ++row) {
    // Each target row reads row * from.height / height, rounded down: 3 source rows into 5 read
    // rows 0, 0, 1, 1, 2; 64-bit products avoid overflow.
    const auto from_row = static_cast<LONG>(static_cast<std::int64_t>(row) * from.height / height);
    for (LONG x = 0; x < width; ++x) {
      const auto from_x = static_cast<std::size_t>(static_cast<std::int64_t>(x) * from.width / width);
      store_packed_value(to->stored_row(row), static_cast<std::size_t>(x), from.bits_per_pixel,
                         packed_value(from.stored_row(from_row), from_x, from.bits_per_pixel));
    }
  }
  return to;
}

std::optional<DibImage> converted_to_32_bits(const DibImage& from, DWORD& error) {
  // A top-down 32-bit BI_RGB image takes the default masks, which are XRGB, so table and 24-bit
  // sources take copy_pixels' fast path.
  std::optional<DibImage> to = make_dib(from.width, -from.height, 32, BI_RGB, nullptr, {}, error);
  if (to) copy_pixels(from, 0, 0, *to, 0, 0, from.width, from.height);
  return to;
}

}  // namespace platform::core
