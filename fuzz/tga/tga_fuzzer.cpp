// Feeds arbitrary bytes to LOADTGA as a file in memory. What it accepts must
// be the record and pixels a plain pixel-by-pixel reading of the bytes gives,
// in a block of exactly that size; what it refuses must have shown exactly
// the one box that reading stops at; either way the file is closed.
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "sorvel/sorvel.h"
#include "sorvel/textures/tga_texts.h"

// The most memory one block may have here, as the sanitizer's options
// below say (libFuzzer's own largest block, some 20 MB, fits): a larger
// image is refused its block, so the reader's answer to that is fuzzed too.
constexpr std::uint64_t kBlockLimit = std::uint64_t{64} << 20;
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

// Images that would get their block but have more pixels than this are left
// out: they run through the same code as smaller ones, only for longer.
constexpr std::uint64_t kPixelBudget = std::uint64_t{1} << 16;

namespace {

using namespace sorvel::texts;

int memory_file = -1;
std::string memory_file_name;
std::vector<platform::testing::MessageBoxCall> boxes;

// What the bytes call for: a box (with its caption), or the image.
struct Expected {
  const char* text = nullptr;
  const char* caption = kTgaErrorCaption;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bpp = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue (, alpha)
  bool over_budget = false;
};

Expected refused(const char* text, const char* caption = kTgaErrorCaption) {
  Expected e;
  e.text = text;
  e.caption = caption;
  return e;
}

// The file read one pixel at a time, each pixel stored or refused before the
// next is read.
Expected expected_of(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return refused(kTgaFileHeaderShort);
  const bool uncompressed = std::memcmp(data, UTGACOMPARE, 12) == 0;
  if (!uncompressed && std::memcmp(data, CTGACOMPARE, 12) != 0) return refused(kTgaWrongType, kTgaInvalidImageCaption);
  if (size < 18) return refused(kTgaInfoHeaderShort);
  Expected e;
  e.width = data[12] | data[13] << 8;
  e.height = data[14] | data[15] << 8;
  e.bpp = data[16];
  if (e.width == 0 || e.height == 0 || (e.bpp != 24 && e.bpp != 32)) return refused(kTgaInvalidInformation);
  const std::size_t bytes = e.bpp / 8;
  const std::uint64_t pixel_count = std::uint64_t{e.width} * e.height;
  if (pixel_count * bytes > 0xFFFFFFFFu) return refused(kTgaTooLarge);
  if (pixel_count * bytes > kBlockLimit) return refused(kTgaNoImageMemory);
  if (pixel_count > kPixelBudget) {
    e.over_budget = true;
    return e;
  }

  std::size_t at = 18;
  const auto take_pixel = [&](std::uint8_t* pixel) {
    if (size - at < bytes) return false;
    std::memcpy(pixel, data + at, bytes);
    at += bytes;
    return true;
  };
  const std::size_t image_bytes = pixel_count * bytes;
  std::size_t stored = 0;
  const auto store = [&](const std::uint8_t* pixel) {
    if (stored == image_bytes) return false;
    std::uint8_t* to = &e.pixels[stored];
    to[0] = pixel[2], to[1] = pixel[1], to[2] = pixel[0];
    if (bytes == 4) to[3] = pixel[3];
    stored += bytes;
    return true;
  };
  std::uint8_t pixel[4];
  if (uncompressed && size - at < image_bytes) return refused(kTgaImageDataShort);
  e.pixels.resize(image_bytes);
  if (uncompressed) {
    while (stored < image_bytes) take_pixel(pixel), store(pixel);
    return e;
  }
  do {
    if (at == size) return refused(kTgaRleHeaderShort);
    const std::uint8_t head = data[at++];
    if (head < 128) {
      for (int i = 0; i <= head; ++i) {
        if (!take_pixel(pixel)) return refused(kTgaImageDataShort);
        if (!store(pixel)) return refused(kTgaTooManyPixels);
      }
    } else {
      if (!take_pixel(pixel)) return refused(kTgaRunPixelShort);
      for (int i = 0; i < head - 127; ++i) {
        if (!store(pixel)) return refused(kTgaTooManyPixels);
      }
    }
  } while (stored < image_bytes);
  return e;
}

void put_in_memory_file(const std::uint8_t* data, std::size_t size) {
  if (::ftruncate(memory_file, 0) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::pwrite(memory_file, data + done, size - done, static_cast<off_t>(done));
    if (wrote <= 0) std::abort();
    done += static_cast<std::size_t>(wrote);
  }
}

// The descriptor the next open gets: the lowest one free.
int next_descriptor() {
  const int probe = ::dup(memory_file);
  if (probe < 0) std::abort();
  ::close(probe);
  return probe;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  memory_file = ::memfd_create("tga", MFD_CLOEXEC);
  if (memory_file < 0) std::abort();
  // Opened by name, the reader gets a descriptor of its own, from offset 0.
  memory_file_name = "/proc/self/fd/" + std::to_string(memory_file);
  platform::testing::set_message_box_handler([](const platform::testing::MessageBoxCall& call) {
    boxes.push_back(call);
    return IDOK;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Expected expected = expected_of(data, size);
  if (expected.over_budget) return -1;  // not kept in the corpus
  put_in_memory_file(data, size);
  const int free_descriptor = next_descriptor();
  boxes.clear();
  TGATEXTURE texture{};
  const bool loaded = LOADTGA(texture, memory_file_name);
  if (FTGA != -1 || next_descriptor() != free_descriptor) std::abort();

  if (!loaded) {
    if (expected.text == nullptr || boxes.size() != 1 || boxes[0].text != expected.text ||
        boxes[0].caption != expected.caption || boxes[0].type != MB_OK || boxes[0].owner != nullptr) {
      std::abort();
    }
    return 0;
  }
  const std::size_t block = std::size_t{texture.WIDTH} * texture.HEIGHT * (texture.BPP / 8);
  if (expected.text != nullptr || !boxes.empty() || texture.WIDTH != expected.width ||
      texture.HEIGHT != expected.height || texture.BPP != expected.bpp ||
      texture.TYP != (texture.BPP == 24 ? GLenum{GL_RGB} : GLenum{GL_RGBA}) || TGA.IMAGESIZE != block ||
      __sanitizer_get_allocated_size(texture.IMAGEDATA) != block ||
      std::memcmp(texture.IMAGEDATA, expected.pixels.data(), block) != 0) {
    std::abort();
  }
  std::free(texture.IMAGEDATA);
  return 0;
}
