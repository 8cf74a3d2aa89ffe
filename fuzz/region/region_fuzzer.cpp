// Feeds arbitrary bytes, as a BMP file, to BITMAPTOREGION with the image
// button's key (magenta, tolerance 1). Whatever region it returns must hold
// exactly the picture's pixels whose colours, as the decoder gives them,
// are not of the key, each pixel in one rectangle, nothing outside the
// picture; bytes the decoder refuses must give no region.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dib_pixels.h"
#include "platform/core/images/bmp_decode.h"
#include "platform/testing.h"
#include "sorvel/sorvel.h"

namespace {

using platform::core::DibImage;

constexpr std::uint32_t kKey = 0x00FF00FF;
constexpr std::uint8_t kTolerance = 1;
// Larger pictures run through the same code as smaller ones, only for
// longer (run-length files claim large pictures in a few bytes): past this
// many pixels an input is left out, so that the time goes to more inputs
// instead. Every picture of the public suite fits.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 16;

// The file the bytes go through: in memory where /dev/shm is, one per process.
const std::string& scratch_file() {
  static const std::string path = [] {
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path(ignored);
    return (folder / ("sorvel-region-fuzz-" + std::to_string(getpid()) + ".bmp")).string();
  }();
  return path;
}

bool write_scratch(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(scratch_file().c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// The key test on one colour (0x00BBGGRR): each channel from the key's up
// by the tolerance, cut at 255.
bool near_key(int value, int key) { return value >= key && value <= std::min(255, key + kTolerance); }
bool is_key(COLORREF colour) {
  return near_key(GetRValue(colour), GetRValue(kKey)) && near_key(GetGValue(colour), GetGValue(kKey)) &&
         near_key(GetBValue(colour), GetBValue(kKey));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::testing::use_headless_display();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::core::bmp::MemorySource source({data, size});
  DWORD error = 0;
  const std::optional<DibImage> image = platform::core::bmp::decode(source, error);
  if (image && std::int64_t{image->width} * image->height > kMaxPixels) return -1;  // not kept in the corpus
  if (!write_scratch(data, size)) std::abort();
  const HRGN region = BITMAPTOREGION(scratch_file(), kKey, kTolerance);
  std::remove(scratch_file().c_str());
  if (!image) {
    if (region != nullptr) std::abort();  // a region of bytes the decoder refuses
    return 0;
  }
  if (region == nullptr) std::abort();  // no region of a picture the decoder reads
  // The region's rectangles, drawn once each: none may reach outside the
  // picture or overlap another.
  const DWORD bytes = GetRegionData(region, 0, nullptr);
  std::vector<BYTE> block(bytes);
  if (bytes < sizeof(RGNDATAHEADER) || GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(block.data())) != bytes) {
    std::abort();
  }
  RGNDATAHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  const auto width = static_cast<std::size_t>(image->width);
  std::vector<std::uint8_t> covered(width * static_cast<std::size_t>(image->height), 0);
  auto cell = [&](LONG x, LONG y) -> std::uint8_t& {
    return covered[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  };
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT r;
    std::memcpy(&r, block.data() + sizeof header + i * sizeof r, sizeof r);
    if (r.left < 0 || r.top < 0 || r.right > image->width || r.bottom > image->height || r.left >= r.right ||
        r.top >= r.bottom) {
      std::abort();  // outside the picture, or not a rectangle
    }
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        if (cell(x, y)++ != 0) std::abort();
      }
    }
  }
  for (LONG y = 0; y < image->height; ++y) {
    for (LONG x = 0; x < image->width; ++x) {
      const bool opaque = !is_key(platform::core::read_pixel(*image, x, y));
      if ((cell(x, y) != 0) != opaque) std::abort();
    }
  }
  // Spot checks that hit-testing agrees with the rectangles.
  for (LONG y = 0; y < image->height; y += 1 + image->height / 8) {
    for (LONG x = 0; x < image->width; x += 1 + image->width / 8) {
      const bool inside = cell(x, y) != 0;
      if ((PtInRegion(region, x, y) != FALSE) != inside) std::abort();
    }
  }
  DeleteObject(region);
  return 0;
}
