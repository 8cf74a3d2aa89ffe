// The BMP decoder behind LoadImageA: Windows and OS/2 BMP files at 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, run-length encoded or with bit
// fields, as plain images.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/dib_pixels.h"
#include "platform/core/images/bmp_source.h"
#include "platform/win32/types.h"

namespace platform::core::bmp {

// Sides above this are refused before anything is reserved.
constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;

// The picture of the BMP file in `source`, in the file's own format: its
// depth, row order, bit fields and colour table (run-length files become
// plain pictures of their depth, bottom-up). Nothing, with the reason (a
// last-error code) in `error`, when the file is not a BMP file this decoder
// reads, is cut short, or claims more than it holds.
std::optional<DibImage> decode(Source& source, DWORD& error);

}  // namespace platform::core::bmp
