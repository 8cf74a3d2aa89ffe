// A block of memory for pixels and other bytes, aligned for any access
// width, kept by malloc/free (or mapped, when large) so that a refused
// allocation is an answer (null), not an exception.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/win32/types.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_PIXELS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_PIXELS_ON_HEAP 1
#endif
#endif

namespace platform::core {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer() { release(); }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  PixelBuffer(PixelBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        mapped_(std::exchange(other.mapped_, false)) {}
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    return *this;
  }

  // Zero-filled; false when the memory cannot be had (or a test's limit
  // says it cannot).
  bool allocate(std::size_t bytes) {
    release();
    if (bytes > allocation_limit()) return false;
    if (bytes >= kMappedBytes) map(bytes);
    if (data_ == nullptr) data_ = static_cast<BYTE*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    size_ = data_ != nullptr ? bytes : 0;
    return data_ != nullptr;
  }

  // The largest block a test lets be had, to walk the paths of memory
  // running out; no limit unless one is set.
  static std::size_t& allocation_limit() {
    static std::size_t limit = static_cast<std::size_t>(-1);
    return limit;
  }
  BYTE* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  // Large blocks (a 32-bit picture of 1448 x 1448 and up) are mapped on
  // their own in huge pages: taking fresh memory 4 KB at a time cost more
  // than the pixels' own work. Smaller ones come and go on the heap, where
  // memory is mostly warm. Under AddressSanitizer every block stays on the
  // heap, inside red zones.
  static constexpr std::size_t kMappedBytes = std::size_t{8} << 20;

  void map([[maybe_unused]] std::size_t bytes) {
#ifndef SORVEL_PIXELS_ON_HEAP
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return;  // the heap may still have it
    madvise(mapping, bytes, MADV_HUGEPAGE);
    data_ = static_cast<BYTE*>(mapping);
    mapped_ = true;
#endif
  }
  void release() {
    if (mapped_) {
      munmap(data_, size_);
    } else {
      std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
  }

  BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace platform::core
