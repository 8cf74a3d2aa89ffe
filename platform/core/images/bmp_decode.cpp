/*
 * Decodes a BMP file in three steps. read_layout checks the headers against the file's length,
 * make_dib reserves a picture of the same depth and row order, and then the pixels are filled
 * either by unpacking run-length codes or by one read of the plain rows.
 */
#include "platform/core/images/bmp_decode.h"

#include <algorithm>
#include <cstring>

#include "platform/core/images/bmp_layout.h"
#include "platform/win32.h"

namespace platform::core::bmp {

bool MemorySource::read(std::uint64_t offset, void* to, std::size_t count) {
  // Compares against the space left after `offset`, so `offset + count` is never summed and cannot
  // wrap. Size 10, offset 8, count 4: 4 > 2, false.
  if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
  if (count != 0) std::memcpy(to, bytes_.data() + offset, count);
  return true;
}

std::optional<DibImage> decode(Source& source, DWORD& error) {
  const std::optional<Layout> layout = read_layout(source, error);
  if (!layout) return std::nullopt;
  const bool fields = layout->coding == Coding::kBitFields;
  // A negative height asks make_dib for top-down rows.
  std::optional<DibImage> image =
      make_dib(layout->width, layout->top_down ? -layout->height : layout->height, layout->bits_per_pixel,
               fields ? BI_BITFIELDS : BI_RGB, fields ? layout->masks : nullptr, layout->colors, error);
  if (!image) return std::nullopt;
  // The rows of an uncompressed file are laid out as the image's are.
  const bool whole =
      layout->coding == Coding::kRle8 || layout->coding == Coding::kRle4
          ? unpack_rle(source, *layout, *image)
          : source.read(layout->pixels_offset, image->pixels.data(),
                        static_cast<std::size_t>(std::min<std::uint64_t>(layout->pixel_bytes, image->pixels.size())));
  // Only the fill step reports ERROR_INVALID_DATA here; failures of the earlier steps keep the
  // code their callee wrote.
  if (!whole) {
    error = ERROR_INVALID_DATA;
    return std::nullopt;
  }
  error = ERROR_SUCCESS;
  return image;
}

}  // namespace platform::core::bmp
