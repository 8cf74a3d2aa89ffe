// The graphics objects the core keeps behind handles: device contexts,
// bitmaps, palettes, brushes, pens, fonts, regions and GL contexts.
#pragma once

#include "platform/core/dib_pixels.h"
#include "platform/core/driver.h"
#include "platform/core/object_table.h"
#include "platform/core/region.h"
#include "platform/win32/types.h"

namespace platform::core {

struct DeviceContext final : Object {
  static constexpr Kind kKind = Kind::kDeviceContext;
  DeviceContext() : Object(kKind) {}

  HWND window = nullptr;  // window and paint DCs; null for memory DCs
  bool memory = false;
  bool painting = false;  // handed out by BeginPaint
  Region paint_area;      // a paint DC's update area, client coordinates
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF text_color = 0x000000;
  COLORREF background_color = 0xFFFFFF;
  int background_mode = 2;  // OPAQUE
};

// A bitmap is a DIB: a section hands its pixels out, a device bitmap (32
// bits, top row first) keeps them.
struct Bitmap final : Object, DibImage {
  static constexpr Kind kKind = Kind::kBitmap;
  Bitmap() : Object(kKind) {}
  Bitmap(DibImage&& image) : Object(kKind), DibImage(std::move(image)) {}

  WORD planes = 1;
  bool dib_section = false;
  HDC selected_into = nullptr;
};

struct Palette final : Object {
  static constexpr Kind kKind = Kind::kPalette;
  Palette() : Object(kKind) {}
  std::vector<PALETTEENTRY> entries;
};

struct Brush final : Object {
  static constexpr Kind kKind = Kind::kBrush;
  Brush() : Object(kKind) {}
  COLORREF color = 0;
  bool hollow = false;
};

struct Pen final : Object {
  static constexpr Kind kKind = Kind::kPen;
  Pen() : Object(kKind) {}
  COLORREF color = 0;
  bool hollow = false;
};

struct Font final : Object {
  static constexpr Kind kKind = Kind::kFont;
  Font() : Object(kKind) {}
  UiFont face = UiFont::kMessage;
};

struct RegionObject final : Object {
  static constexpr Kind kKind = Kind::kRegion;
  RegionObject() : Object(kKind) {}
  Region region;
};

struct GlContext final : Object {
  static constexpr Kind kKind = Kind::kGlContext;
  GlContext() : Object(kKind) {}
  NativeId native = 0;
  int pixel_format = 0;
};

}  // namespace platform::core
