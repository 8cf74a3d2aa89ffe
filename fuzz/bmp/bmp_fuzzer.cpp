// Feeds arbitrary bytes to the BMP decoder; whatever it accepts must be a
// well-formed picture whose pixels read back, in its own format and as the
// 32-bit display bitmap LoadImageA makes without LR_CREATEDIBSECTION.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/core/dib_pixels.h"
#include "platform/core/images/bmp_decode.h"
#include "platform/core/images/bmp_layout.h"

namespace {

using platform::core::DibImage;

// Larger pictures run through the same code as smaller ones, only for
// longer: past this many pixels an input is left out, so that the time goes
// to more inputs instead. Every picture of the public suite fits.
constexpr std::uint64_t kPixelBudget = std::uint64_t{1} << 16;

void check(const DibImage& image) {
  if (image.width < 1 || image.height < 1 || image.stride < 1 ||
      static_cast<std::size_t>(image.stride) != platform::core::dib_stride(image.width, image.bits_per_pixel) ||
      image.pixels.size() < static_cast<std::size_t>(image.stride) * static_cast<std::size_t>(image.height) ||
      (image.bits_per_pixel <= 8 && image.color_table.size() != std::size_t{1} << image.bits_per_pixel)) {
    std::abort();
  }
  // A spread of pixels over the whole block, corners included.
  const LONG step_x = std::max<LONG>(1, image.width / 32);
  const LONG step_y = std::max<LONG>(1, image.height / 32);
  for (LONG y = 0; y < image.height; y += y + step_y < image.height ? step_y : std::max<LONG>(1, image.height - 1 - y)) {
    for (LONG x = 0; x < image.width; x += x + step_x < image.width ? step_x : std::max<LONG>(1, image.width - 1 - x)) {
      if (platform::core::read_pixel(image, x, y) == platform::core::kInvalidColor) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::core::bmp::MemorySource source({data, size});
  DWORD error = 0;
  if (const auto layout = platform::core::bmp::read_layout(source, error);
      layout && static_cast<std::uint64_t>(layout->width) * static_cast<std::uint64_t>(layout->height) > kPixelBudget) {
    return -1;  // not kept in the corpus
  }
  const std::optional<DibImage> image = platform::core::bmp::decode(source, error);
  if (!image) return 0;
  check(*image);
  if (const std::optional<DibImage> display = platform::core::converted_to_32_bits(*image, error)) check(*display);
  return 0;
}
