// What the GDI room offers: to its own files, and to the rest of the core.
// Each group names the file that defines it.
#pragma once

#include <optional>
#include <span>

#include "platform/core/dib_pixels.h"
#include "platform/core/gdi/gdi_objects.h"
#include "platform/win32/types.h"

namespace platform::core {

// device_contexts.cpp: the device contexts handed out for a window (GetDC,
// and BeginPaint with the update area it paints), which go with it.
HDC new_window_dc(HWND hwnd, const Region* paint_area);
void free_dc(HDC hdc);
void release_window_dcs(HWND hwnd);

// drawing.cpp: where a window DC may draw, in client coordinates: the client
// area, cut to the window's region and, for a paint DC, to its update area.
// Nothing for a DC that is not a live window's.
std::optional<Region> drawable_area(const DeviceContext& dc);

// bitmaps.cpp: the bitmap selected into a memory device context (null for
// any other DC), and bitmap objects made of images.
Bitmap* selected_bitmap(HDC hdc);
HBITMAP bitmap_object(DibImage&& image, bool dib_section);
// A new DIB section with zeroed pixels (see make_dib); null, with the last
// error set, when it cannot be made.
HBITMAP new_dib_section(LONG width, LONG height, WORD bits_per_pixel, DWORD compression, const DWORD* masks,
                        std::span<const RGBQUAD> colors);
// LoadImageA's IMAGE_BITMAP with LR_LOADFROMFILE: the bitmap of a BMP file
// for `flags` (LR_CREATEDIBSECTION and LR_LOADTRANSPARENT; the others change
// nothing), stretched to `width` x `height` where those are not 0. Null,
// with the last error set, when the file is missing, unreadable or not a
// BMP file the decoder reads.
HBITMAP load_bitmap_file(const char* path, int width, int height, UINT flags);

}  // namespace platform::core
