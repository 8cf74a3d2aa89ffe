// A block of memory for pixels and other bytes, aligned for any access
// width, kept by malloc/free so that a refused allocation is an answer
// (null), not an exception.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "platform/win32/types.h"

namespace platform::core {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer() { std::free(data_); }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  PixelBuffer(PixelBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }

  // Zero-filled; false when the memory cannot be had (or a test's limit
  // says it cannot).
  bool allocate(std::size_t bytes) {
    std::free(data_);
    data_ = bytes <= allocation_limit() ? static_cast<BYTE*>(std::calloc(bytes == 0 ? 1 : bytes, 1)) : nullptr;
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
  BYTE* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform::core
