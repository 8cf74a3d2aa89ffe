// Feeds arbitrary bytes, as a BMP file, to BITMAPTOREGION with the image
// button's key (magenta, tolerance 1). Whatever region it returns must hold
// exactly the picture's pixels whose colours, as the decoder gives them,
// are not of the key, and nothing outside the picture; bytes the decoder
// refuses must give no region.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/dib_pixels.h"
#include "platform/core/images/bmp_decode.h"
#include "platform/testing.h"
#include "sorvel/sorvel.h"

namespace {

using platform::core::DibImage;

constexpr std::uint32_t kKey = 0x00FF00FF;
constexpr std::uint8_t kTolerance = 1;
// Run-length files claim large pictures in a few bytes; past a million
// pixels one input would take seconds, so such pictures are left out.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 20;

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
  if (image && std::int64_t{image->width} * image->height > kMaxPixels) return 0;
  if (!write_scratch(data, size)) std::abort();
  const HRGN region = BITMAPTOREGION(scratch_file(), kKey, kTolerance);
  std::remove(scratch_file().c_str());
  if (!image) {
    if (region != nullptr) std::abort();  // a region of bytes the decoder refuses
    return 0;
  }
  if (region == nullptr) std::abort();  // no region of a picture the decoder reads
  RECT box;
  if (GetRgnBox(region, &box) != NULLREGION &&
      (box.left < 0 || box.top < 0 || box.right > image->width || box.bottom > image->height)) {
    std::abort();  // reaches outside the picture
  }
  for (LONG y = 0; y < image->height; ++y) {
    for (LONG x = 0; x < image->width; ++x) {
      const bool opaque = !is_key(platform::core::read_pixel(*image, x, y));
      if ((PtInRegion(region, x, y) != FALSE) != opaque) std::abort();
    }
  }
  DeleteObject(region);
  return 0;
}
