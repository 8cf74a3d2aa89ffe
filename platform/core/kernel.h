// What the kernel part of the core offers the rest: the last error, and
// movable global memory blocks.
#pragma once

#include <cstddef>

#include "platform/core/object_table.h"
#include "platform/core/pixel_buffer.h"
#include "platform/win32/types.h"

namespace platform::core {

void set_last_error(DWORD error);

struct GlobalMemory final : Object {
  static constexpr Kind kKind = Kind::kGlobalMemory;
  GlobalMemory() : Object(kKind) {}
  PixelBuffer bytes;
  std::size_t size = 0;
  unsigned locks = 0;
};

}  // namespace platform::core
