// A set of pixels as y-x banded rectangles, over pixman's regions: window
// update areas and the region objects behind HRGN.
#pragma once

#include <pixman.h>

#include <span>
#include <vector>

#include "platform/win32/types.h"

namespace platform::core {

class Region {
 public:
  Region() { pixman_region32_init(&region_); }
  explicit Region(const RECT& rect);
  // The union of any rectangles, in any order, made in one pass; empty and
  // inside-out rectangles add nothing.
  explicit Region(std::span<const RECT> rects);
  // The same from `count` RECTs stored one after another at `bytes` (as in
  // region data, where they need not be aligned).
  static Region from_stored_rects(const void* bytes, std::size_t count);
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;
  ~Region() { pixman_region32_fini(&region_); }

  bool empty() const;
  RECT bounds() const;  // all zero when empty
  bool contains(int x, int y) const;
  std::vector<RECT> rects() const;
  std::size_t rect_count() const;
  bool operator==(const Region& other) const;

  void clear();
  void set(const RECT& rect);
  void unite(const RECT& rect);
  void unite(const Region& other);
  // The union with a region that lies below this one, made by appending its
  // bands rather than merging: it may start in this one's last band (a
  // piece of a scan carrying on a row) but no higher. Linear in the
  // rectangles appended and that band, so a region built top to bottom in
  // pieces costs about what one built at once does. False, with nothing
  // changed, when `below` starts higher.
  bool append_below(const Region& below);
  void intersect(const Region& other);
  void subtract(const Region& other);
  void exclusive_or(const Region& other);
  void translate(int dx, int dy);

 private:
  // Takes `count` stored rectangles as this region's boxes when they are
  // already in band order (repeated bands folded); false, with nothing
  // changed, when not.
  bool adopt_if_banded(const void* bytes, std::size_t count);
  // Room for `count` boxes in pixman's block; false when it cannot be had.
  bool reserve(std::size_t count);
  // Banded boxes lying wholly below, after reserve().
  void append_bands(const pixman_box32_t* boxes, std::size_t count, const pixman_box32_t& extents);
  void settle_single_box();

  pixman_region32_t region_;
};

}  // namespace platform::core
