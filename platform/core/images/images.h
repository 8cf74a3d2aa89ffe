// What the images room offers: the image files the platform reads itself,
// and the pictures of the system icons, as plain images. Bytes in, pixels
// and metadata out; the rooms above make objects of them.
#pragma once

#include <optional>

#include "platform/core/dib_pixels.h"
#include "platform/core/driver.h"
#include "platform/win32/types.h"

namespace platform::core {

// image_files.cpp: a BMP file's picture; nothing, with the reason (a
// last-error code) in `error`, when the file is missing, unreadable or not a
// BMP file the decoder reads.
std::optional<DibImage> read_bmp_file(const char* path, DWORD& error);

// image_files.cpp: a static or animated cursor file, its images chosen for
// `preferred_size` pixels; nothing, with the reason in `error`, when the
// file is missing or malformed.
std::optional<CursorImage> read_cursor_file(const char* path, int preferred_size, DWORD& error);

// system_images.cpp: a 32 x 32 image of the icon with that IDI_ number; the
// application icon for an unknown number.
CursorImage system_icon_image(int id);

}  // namespace platform::core
