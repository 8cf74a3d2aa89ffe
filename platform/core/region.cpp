#include "platform/core/region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::core {
namespace {

pixman_box32_t box_of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
bool well_formed(const RECT& r) { return r.left < r.right && r.top < r.bottom; }

}  // namespace

Region::Region(const RECT& rect) {
  if (well_formed(rect)) {
    pixman_region32_init_rect(&region_, rect.left, rect.top, static_cast<unsigned>(rect.right - rect.left),
                              static_cast<unsigned>(rect.bottom - rect.top));
  } else {
    pixman_region32_init(&region_);
  }
}

Region::Region(std::span<const RECT> rects) : Region(from_stored_rects(rects.data(), rects.size())) {}

Region Region::from_stored_rects(const void* bytes, std::size_t count) {
  static_assert(sizeof(RECT) == sizeof(pixman_box32_t));  // left, top, right, bottom: x1, y1, x2, y2
  Region made;
  if (count == 0 || count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return made;
  // Rectangles already in band order (a scan's runs, region data read
  // back) are taken as they come; pixman would sort them again.
  if (made.adopt_if_banded(bytes, count)) return made;
  std::vector<pixman_box32_t> boxes(count);
  std::memcpy(boxes.data(), bytes, count * sizeof(pixman_box32_t));
  pixman_region32_fini(&made.region_);
  if (!pixman_region32_init_rects(&made.region_, boxes.data(), static_cast<int>(count))) {
    pixman_region32_init(&made.region_);
  }
  return made;
}

Region::Region(const Region& other) {
  pixman_region32_init(&region_);
  pixman_region32_copy(&region_, &other.region_);
}

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&region_, &other.region_);
  return *this;
}

Region::Region(Region&& other) noexcept : region_(other.region_) { pixman_region32_init(&other.region_); }

Region& Region::operator=(Region&& other) noexcept {
  if (this != &other) {
    pixman_region32_fini(&region_);
    region_ = other.region_;
    pixman_region32_init(&other.region_);
  }
  return *this;
}

std::size_t Region::rect_count() const { return static_cast<std::size_t>(pixman_region32_n_rects(&region_)); }

bool Region::empty() const { return !pixman_region32_not_empty(&region_); }

RECT Region::bounds() const {
  if (empty()) return {0, 0, 0, 0};
  const pixman_box32_t* box = pixman_region32_extents(&region_);
  return {box->x1, box->y1, box->x2, box->y2};
}

bool Region::contains(int x, int y) const { return pixman_region32_contains_point(&region_, x, y, nullptr) != 0; }

std::vector<RECT> Region::rects() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
  std::vector<RECT> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

bool Region::operator==(const Region& other) const { return pixman_region32_equal(&region_, &other.region_) != 0; }

void Region::clear() { pixman_region32_clear(&region_); }

void Region::set(const RECT& rect) {
  clear();
  unite(rect);
}

void Region::unite(const RECT& rect) {
  if (!well_formed(rect)) return;
  const pixman_box32_t box = box_of(rect);
  pixman_region32_union_rect(&region_, &region_, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                             static_cast<unsigned>(box.y2 - box.y1));
}

void Region::unite(const Region& other) { pixman_region32_union(&region_, &region_, &other.region_); }
void Region::intersect(const Region& other) { pixman_region32_intersect(&region_, &region_, &other.region_); }
void Region::subtract(const Region& other) { pixman_region32_subtract(&region_, &region_, &other.region_); }

void Region::exclusive_or(const Region& other) {
  Region both(*this);
  both.intersect(other);
  unite(other);
  subtract(both);
}

void Region::translate(int dx, int dy) { pixman_region32_translate(&region_, dx, dy); }

namespace {

// The boxes of the band that ends a region: those sharing its last box's top.
std::size_t last_band_size(const pixman_box32_t* boxes, std::size_t count) {
  std::size_t size = 1;
  while (size < count && boxes[count - 1 - size].y1 == boxes[count - 1].y1) ++size;
  return size;
}

std::size_t first_band_size(const pixman_box32_t* boxes, std::size_t count) {
  std::size_t size = 1;
  while (size < count && boxes[size].y1 == boxes[0].y1) ++size;
  return size;
}

// Two bands of equal spans that touch are one band in a canonical region.
bool same_spans(const pixman_box32_t* a, const pixman_box32_t* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i].x1 != b[i].x1 || a[i].x2 != b[i].x2) return false;
  }
  return true;
}

pixman_box32_t* boxes_of(pixman_region32_data_t* data) { return reinterpret_cast<pixman_box32_t*>(data + 1); }

}  // namespace

bool Region::append_below(const Region& below) {
  if (below.empty()) return true;
  if (empty()) {
    *this = below;
    return true;
  }
  // pixman keeps a region's boxes after a header in one malloc block whose
  // capacity it records; a single-box region has no block, and static
  // blocks (capacity 0) are not its to grow.
  if (region_.data != nullptr && region_.data->size == 0) return false;
  int count_b = 0;
  const pixman_box32_t* boxes_b = pixman_region32_rectangles(&below.region_, &count_b);
  const auto b = static_cast<std::size_t>(count_b);
  if (below.region_.extents.y1 >= region_.extents.y2) {
    if (!reserve(rect_count() + b)) return false;
    append_bands(boxes_b, b, below.region_.extents);
    return true;
  }

  int count_a = 0;
  const pixman_box32_t* boxes_a = pixman_region32_rectangles(&region_, &count_a);
  const auto a = static_cast<std::size_t>(count_a);
  const std::size_t last_band = last_band_size(boxes_a, a);
  if (below.region_.extents.y1 < boxes_a[a - 1].y1) return false;
  const std::size_t first_band = first_band_size(boxes_b, b);
  if (boxes_b[0].y1 == boxes_a[a - 1].y1 && boxes_b[0].y2 == boxes_a[a - 1].y2) {
    // The piece carries on the last row, as a scan cut into pieces gives:
    // the two bands become one, then the rest of the piece follows.
    std::vector<pixman_box32_t> row;
    row.reserve(last_band + first_band);
    const pixman_box32_t* left = boxes_a + (a - last_band);
    const pixman_box32_t* right = boxes_b;
    std::size_t i = 0, j = 0;
    while (i < last_band || j < first_band) {
      const pixman_box32_t next =
          j == first_band || (i < last_band && left[i].x1 <= right[j].x1) ? left[i++] : right[j++];
      if (!row.empty() && next.x1 <= row.back().x2) {
        row.back().x2 = std::max(row.back().x2, next.x2);
      } else {
        row.push_back(next);
      }
    }
    if (!reserve(a - last_band + row.size() + (b - first_band))) return false;
    pixman_box32_t* boxes = boxes_of(region_.data);
    std::size_t at = a - last_band;
    std::memcpy(boxes + at, row.data(), row.size() * sizeof(pixman_box32_t));
    // Joined to the band above when it now matches it.
    const std::size_t above = at > 0 ? last_band_size(boxes, at) : 0;
    if (above == row.size() && boxes[at - 1].y2 == row[0].y1 && same_spans(boxes + (at - above), row.data(), above)) {
      for (std::size_t k = at - above; k < at; ++k) boxes[k].y2 = row[0].y2;
    } else {
      at += row.size();
    }
    region_.data->numRects = static_cast<long>(at);
    region_.extents.x1 = std::min(region_.extents.x1, below.region_.extents.x1);
    region_.extents.x2 = std::max(region_.extents.x2, below.region_.extents.x2);
    if (b > first_band) append_bands(boxes_b + first_band, b - first_band, below.region_.extents);
    settle_single_box();
    return true;
  }

  // A piece that starts inside a taller last band: that band and the piece
  // make a region of their own, which then lies wholly below the rest.
  std::vector<RECT> tail;
  tail.reserve(last_band + b);
  for (std::size_t i = a - last_band; i < a; ++i)
    tail.push_back({boxes_a[i].x1, boxes_a[i].y1, boxes_a[i].x2, boxes_a[i].y2});
  for (std::size_t i = 0; i < b; ++i) tail.push_back({boxes_b[i].x1, boxes_b[i].y1, boxes_b[i].x2, boxes_b[i].y2});
  Region joined{std::span<const RECT>(tail)};
  if (last_band == a) {
    *this = std::move(joined);
    return true;
  }
  if (!reserve(a + joined.rect_count())) return false;
  // The x extents stay wide enough: what the dropped band covered comes back.
  region_.data->numRects = static_cast<long>(a - last_band);
  region_.extents.y2 = boxes_of(region_.data)[a - last_band - 1].y2;
  int joined_count = 0;
  const pixman_box32_t* joined_boxes = pixman_region32_rectangles(&joined.region_, &joined_count);
  append_bands(joined_boxes, static_cast<std::size_t>(joined_count), joined.region_.extents);
  return true;
}

bool Region::adopt_if_banded(const void* bytes, std::size_t count) {
  auto* data = static_cast<pixman_region32_data_t*>(
      std::malloc(sizeof(pixman_region32_data_t) + count * sizeof(pixman_box32_t)));
  if (data == nullptr) return false;
  pixman_box32_t* boxes = boxes_of(data);
  const auto* stored = static_cast<const BYTE*>(bytes);
  // Bands as a region keeps them: boxes well formed; within a band the same
  // top and bottom, left to right with gaps between; bands top to bottom
  // without overlap. A band of the same spans as the one it touches above
  // is folded into it, as pixman does (a scan's repeated rows).
  std::size_t written = 0, band = 0, above = count;  // `above`: none yet
  auto close_band = [&] {
    const std::size_t size = written - band;
    if (above != count && band - above == size && boxes[above].y2 == boxes[band].y1 &&
        same_spans(boxes + above, boxes + band, size)) {
      for (std::size_t i = above; i < band; ++i) boxes[i].y2 = boxes[band].y2;
      written = band;
    } else {
      above = band;
    }
  };
  pixman_box32_t extents{0, 0, 0, 0};
  bool banded = true;
  for (std::size_t i = 0; i < count && banded; ++i) {
    pixman_box32_t box;
    std::memcpy(&box, stored + i * sizeof box, sizeof box);
    banded = box.x1 < box.x2 && box.y1 < box.y2;
    if (!banded) break;
    if (written == 0) {
      extents = box;
    } else if (box.y1 == boxes[band].y1) {
      banded = box.y2 == boxes[band].y2 && box.x1 > boxes[written - 1].x2;
    } else {
      banded = box.y1 >= boxes[band].y2;
      close_band();
      band = written;
    }
    extents.x1 = std::min(extents.x1, box.x1);
    extents.x2 = std::max(extents.x2, box.x2);
    boxes[written++] = box;
  }
  if (!banded) {
    std::free(data);
    return false;
  }
  close_band();
  pixman_region32_fini(&region_);
  extents.y1 = boxes[0].y1;
  extents.y2 = boxes[written - 1].y2;
  region_.extents = extents;
  data->numRects = static_cast<long>(written);
  data->size = static_cast<long>(count);
  region_.data = data;
  settle_single_box();
  return true;
}

bool Region::reserve(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<long>::max()) / sizeof(pixman_box32_t) / 2) return false;
  pixman_region32_data_t* data = region_.data;
  const std::size_t capacity = data != nullptr ? static_cast<std::size_t>(data->size) : 0;
  if (capacity >= count) return true;
  const std::size_t grown = std::max(count, capacity * 2);
  auto* bigger = static_cast<pixman_region32_data_t*>(
      std::realloc(data, sizeof(pixman_region32_data_t) + grown * sizeof(pixman_box32_t)));
  if (bigger == nullptr) return false;
  if (data == nullptr) {
    boxes_of(bigger)[0] = region_.extents;
    bigger->numRects = 1;
  }
  bigger->size = static_cast<long>(grown);
  region_.data = bigger;
  return true;
}

void Region::append_bands(const pixman_box32_t* boxes_b, std::size_t b, const pixman_box32_t& extents) {
  pixman_box32_t* boxes = boxes_of(region_.data);
  const auto a = static_cast<std::size_t>(region_.data->numRects);
  const std::size_t last_band = last_band_size(boxes, a);
  const std::size_t first_band = first_band_size(boxes_b, b);
  // Touching bands of the same spans are one band.
  std::size_t from = 0;
  if (boxes_b[0].y1 == boxes[a - 1].y2 && first_band == last_band &&
      same_spans(boxes + (a - last_band), boxes_b, last_band)) {
    for (std::size_t i = a - last_band; i < a; ++i) boxes[i].y2 = boxes_b[0].y2;
    from = first_band;
  }
  std::memcpy(boxes + a, boxes_b + from, (b - from) * sizeof(pixman_box32_t));
  region_.data->numRects = static_cast<long>(a + b - from);
  region_.extents.x1 = std::min(region_.extents.x1, extents.x1);
  region_.extents.x2 = std::max(region_.extents.x2, extents.x2);
  region_.extents.y2 = extents.y2;
  settle_single_box();
}

void Region::settle_single_box() {
  // One box is kept as the extents alone, as pixman keeps it.
  if (region_.data == nullptr || region_.data->numRects != 1) return;
  region_.extents = boxes_of(region_.data)[0];
  std::free(region_.data);
  region_.data = nullptr;
}

}  // namespace platform::core
