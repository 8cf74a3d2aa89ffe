// Drawing: the system colours, where a DC may draw, filling and text.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/gdi/gdi.h"
#include "platform/core/window/window_objects.h"
#include "platform/win32.h"

using platform::core::Bitmap;
using platform::core::Desktop;
using platform::core::desktop;
using platform::core::DeviceContext;
using platform::core::RegionObject;
using platform::core::Window;

namespace {

// The system colours, 0x00BBGGRR.
constexpr std::array<COLORREF, 31> kSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
    0xF0F0F0};

// A brush handle of 1 to 31 names the system colour one below it.
bool brush_color(HBRUSH brush, COLORREF* color) {
  // The handle's numeric value is tested first, so a small value such as 6 is read as a table
  // index (entry 5) and never looked up as an object.
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value >= 1 && value <= kSystemColors.size()) {
    *color = kSystemColors[value - 1];
    return true;
  }
  // Any other handle must name a live Brush. A hollow brush has no colour to fill with, so
  // FillRect then fails.
  const auto* b = desktop().find<platform::core::Brush>(brush);
  if (b == nullptr || b->hollow) return false;
  *color = b->color;
  return true;
}

// Splits on '\n' and drops one '\r' before it, keeping empty lines. "a\r\nb\n" gives "a", "b" and
// a final "", and empty text gives one empty line, so there is always at least one line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// Breaks a line at spaces so that each piece fits `width` pixels.
std::vector<std::string_view> wrap(std::string_view line, int width, platform::UiFont font) {
  std::vector<std::string_view> pieces;
  platform::DisplayDriver& driver = desktop().driver();
  while (!line.empty()) {
    // Starts from the whole rest of the line and cuts back to the last space before the current
    // cut until the piece measures no wider than `width`.
    std::size_t fit = line.size();
    while (fit > 0 && driver.measure_text(line.substr(0, fit), font).width > width) {
      const std::size_t space = line.substr(0, fit).find_last_of(' ');
      // With no space left to cut at, or only one at the very start, the over-wide piece is kept
      // whole. Since fit stays above zero, each pass removes at least one character and the outer
      // loop ends. Example: for "aa bb cc" where only "aa bb" fits, fit goes from 8 to 5, the
      // piece is "aa bb", and the rest becomes "cc".
      if (space == std::string_view::npos || space == 0) break;
      fit = space;
    }
    pieces.push_back(line.substr(0, fit));
    // The spaces at the break are dropped, not carried into the next piece.
    line.remove_prefix(fit);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  // An empty line still yields one empty piece, so DrawTextA counts blank lines in its height.
  if (pieces.empty()) pieces.push_back({});
  return pieces;
}

}  // namespace

namespace platform::core {

std::optional<Region> drawable_area(const DeviceContext& dc) {
  // Memory DCs, and DCs whose window cannot be found, get no area.
  const Window* w = dc.memory ? nullptr : desktop().window(dc.window);
  if (w == nullptr) return std::nullopt;
  // Starts as the whole client area, with its origin at 0,0.
  Region area(RECT{0, 0, w->client_width(), w->client_height()});
  if (const auto* shape = desktop().find<RegionObject>(w->window_region)) {
    // The window's region is in window coordinates.
    Region in_client = shape->region;
    // Shifts the region by the window's top-left minus the client's top-left. With rect.left 100
    // and client.left 108 it moves by -8, so window x 8 becomes client x 0.
    in_client.translate(w->rect.left - w->client.left, w->rect.top - w->client.top);
    area.intersect(in_client);
  }
  // Only a painting DC is further limited to its update area; other window DCs may draw over the
  // whole visible client area.
  if (dc.painting) area.intersect(dc.paint_area);
  return area;
}

}  // namespace platform::core

DWORD GetSysColor(int index) {
  // Out-of-range indices, negative ones included, give 0 rather than failing.
  return index >= 0 && static_cast<std::size_t>(index) < kSystemColors.size() ? kSystemColors[static_cast<std::size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  auto& brushes = desktop().system_brushes;
  // Keeps the brush cache the same length as the colour table, so each valid index has exactly one
  // slot.
  static_assert(std::tuple_size_v<std::remove_reference_t<decltype(brushes)>> == kSystemColors.size());
  if (index < 0 || static_cast<std::size_t>(index) >= kSystemColors.size()) return nullptr;
  HBRUSH& brush = brushes[static_cast<std::size_t>(index)];
  // Each brush is made on first request and cached, so every later call with that index returns
  // the same handle.
  if (brush == nullptr) {
    auto object = std::make_unique<platform::core::Brush>();
    object->color = kSystemColors[static_cast<std::size_t>(index)];
    // Permanent, so DeleteObject reports success but leaves the shared brush in place.
    object->permanent = true;
    brush = desktop().add<HBRUSH>(std::move(object));
  }
  return brush;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Desktop& d = desktop();
  const DeviceContext* dc = d.find<DeviceContext>(hdc);
  COLORREF color;
  if (dc == nullptr || rect == nullptr || !brush_color(brush, &color)) return 0;
  // A memory DC fills its selected bitmap directly with the rect as given; window clipping does
  // not apply.
  if (dc->memory) {
    auto* bitmap = d.find<platform::core::Bitmap>(dc->bitmap);
    if (bitmap == nullptr) return 0;
    platform::core::fill_pixels(*bitmap, *rect, color);
    return 1;
  }
  // A window DC paints only where drawable_area allows, cut to the rect, with one driver fill per
  // rectangle of the result. An empty overlap draws nothing but still returns 1.
  std::optional<platform::core::Region> area = platform::core::drawable_area(*dc);
  if (!area) return 0;
  area->intersect(platform::core::Region(*rect));
  const Window* w = d.window(dc->window);
  for (const RECT& part : area->rects()) d.driver().fill_rect(w->native, part, color);
  return 1;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  auto* dc = desktop().find<DeviceContext>(hdc);
  // Both colour setters return the previous colour, or 0xFFFFFFFF for a handle that is not a DC.
  if (dc == nullptr) return 0xFFFFFFFF;
  return std::exchange(dc->text_color, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  auto* dc = desktop().find<DeviceContext>(hdc);
  if (dc == nullptr) return 0xFFFFFFFF;
  return std::exchange(dc->background_color, color);
}

int SetBkMode(HDC hdc, int mode) {
  auto* dc = desktop().find<DeviceContext>(hdc);
  // Only TRANSPARENT and OPAQUE are accepted. Anything else, or an unknown DC, returns 0 and
  // leaves the mode as it was.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->background_mode, mode);
}

int DrawTextA(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  Desktop& d = desktop();
  const DeviceContext* dc = d.find<DeviceContext>(hdc);
  if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
  // A negative count means the text runs to its terminating NUL.
  const std::string_view all = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
  const auto* font_object = d.find<platform::core::Font>(dc->font);
  // A DC with no font object selected falls back to the message font.
  const platform::UiFont font = font_object != nullptr ? font_object->face : platform::UiFont::kMessage;
  platform::DisplayDriver& driver = d.driver();

  std::vector<std::string_view> lines;
  // With DT_SINGLELINE the text stays one line, newlines and all. Otherwise it is split at line
  // breaks and, with DT_WORDBREAK, each line is wrapped to the rect's width.
  if ((format & DT_SINGLELINE) != 0) {
    lines.push_back(all);
  } else {
    for (std::string_view line : split_lines(all)) {
      if ((format & DT_WORDBREAK) != 0) {
        for (std::string_view piece : wrap(line, rect->right - rect->left, font)) lines.push_back(piece);
      } else {
        lines.push_back(line);
      }
    }
  }
  // Every line gets the height measured for "Ag", so all lines share one step.
  const int line_height = driver.measure_text("Ag", font).height;
  const int total_height = line_height * static_cast<int>(lines.size());
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (std::string_view line : lines) widest = std::max(widest, driver.measure_text(line, font).width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total_height;
    return total_height;
  }
  // Text is drawn on windows only: a memory DC's bitmap takes none.
  std::optional<platform::core::Region> area = dc->memory ? std::nullopt : platform::core::drawable_area(*dc);
  // Memory DCs and DCs without a drawable window stop here with 0; DT_CALCRECT has already been
  // answered above.
  if (!area) return 0;
  const Window* w = d.window(dc->window);
  const std::vector<RECT> parts = area->rects();
  int y = rect->top;
  // Vertical placement applies to single lines only. For a rect spanning 0 to 30 with line height
  // 16, DT_VCENTER puts y at 7 and DT_BOTTOM puts it at 14.
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) y = (rect->top + rect->bottom - line_height) / 2;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) y = rect->bottom - line_height;
  for (std::string_view line : lines) {
    const int width = driver.measure_text(line, font).width;
    int x = rect->left;
    // DT_RIGHT is tested after DT_CENTER, so when both are set the line is right-aligned.
    if ((format & DT_CENTER) != 0) x = (rect->left + rect->right - width) / 2;
    if ((format & DT_RIGHT) != 0) x = rect->right - width;
    // DT_NOCLIP lets text run over the whole client area instead of stopping at the rect.
    const RECT clip = (format & DT_NOCLIP) != 0 ? RECT{0, 0, w->client_width(), w->client_height()} : *rect;
    for (const RECT& part : parts) {
      RECT cut;
      // The line is drawn once per drawable rectangle, each time at the same x and y but cut to
      // that rectangle's overlap with the clip, so the pieces join into one line.
      if (IntersectRect(&cut, &clip, &part)) driver.draw_text(w->native, cut, x, y, line, dc->text_color, font);
    }
    y += line_height;
  }
  // Returns the height of all lines, even those that fall wholly outside the clip.
  return total_height;
}
