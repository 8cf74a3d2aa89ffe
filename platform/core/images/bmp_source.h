// Where the BMP decoder takes a file's bytes from: a file read in place, or
// memory (tests, the fuzz target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::core::bmp {

class Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t size() const = 0;
  // Copies `count` bytes from `offset`; false when they cannot all be read.
  virtual bool read(std::uint64_t offset, void* to, std::size_t count) = 0;
};

class MemorySource final : public Source {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, void* to, std::size_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace platform::core::bmp
