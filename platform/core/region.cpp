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

bool Region::contains(int x, int y) const {
  return pixman_region32_contains_point(&region_, x, y, nullptr) != 0;
}

std::vector<RECT> Region::rects() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
  std::vector<RECT> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

bool Region::operator==(const Region& other) const {
  return pixman_region32_equal(&region_, &other.region_) != 0;
}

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
  if (below.region_.extents.y1 >= region_.extents.y2) return append_wholly_below(below);

  // A piece that carries on this region's last row, as a scan cut into
  // pieces gives: the last band and the piece make a region of their own,
  // which then lies wholly below the rest.
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
  const auto all = static_cast<std::size_t>(count);
  const std::size_t last_band = last_band_size(boxes, all);
  if (below.region_.extents.y1 < boxes[all - 1].y1) return false;
  int below_count = 0;
  const pixman_box32_t* below_boxes = pixman_region32_rectangles(&below.region_, &below_count);
  std::vector<RECT> tail;
  tail.reserve(last_band + static_cast<std::size_t>(below_count));
  for (std::size_t i = all - last_band; i < all; ++i) tail.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  for (int i = 0; i < below_count; ++i) {
    tail.push_back({below_boxes[i].x1, below_boxes[i].y1, below_boxes[i].x2, below_boxes[i].y2});
  }
  Region joined{std::span<const RECT>(tail)};
  if (last_band == all) {
    *this = std::move(joined);
    return true;
  }
  // The x extents stay wide enough: what the dropped band covered comes back.
  const pixman_box32_t extents = region_.extents;
  region_.data->numRects = static_cast<long>(all - last_band);
  region_.extents.y2 = boxes[all - last_band - 1].y2;
  if (append_wholly_below(joined)) return true;
  region_.data->numRects = static_cast<long>(all);  // out of memory: as it was
  region_.extents = extents;
  return false;
}

bool Region::append_wholly_below(const Region& below) {
  int count_a = 0;
  int count_b = 0;
  const pixman_box32_t* boxes_a = pixman_region32_rectangles(&region_, &count_a);
  const pixman_box32_t* boxes_b = pixman_region32_rectangles(&below.region_, &count_b);
  const auto a = static_cast<std::size_t>(count_a);
  const auto b = static_cast<std::size_t>(count_b);
  const std::size_t last_band = last_band_size(boxes_a, a);
  const std::size_t first_band = first_band_size(boxes_b, b);
  const bool join = boxes_b[0].y1 == boxes_a[a - 1].y2 && first_band == last_band &&
                    same_spans(boxes_a + (a - last_band), boxes_b, last_band);
  const std::size_t count = a + b - (join ? first_band : 0);
  if (count > static_cast<std::size_t>(std::numeric_limits<long>::max()) / sizeof(pixman_box32_t) / 2) return false;

  pixman_region32_data_t* data = region_.data;
  const std::size_t capacity = data != nullptr ? static_cast<std::size_t>(data->size) : 0;
  if (capacity < count) {
    const std::size_t grown = std::max(count, capacity * 2);
    auto* bigger = static_cast<pixman_region32_data_t*>(
        std::realloc(data, sizeof(pixman_region32_data_t) + grown * sizeof(pixman_box32_t)));
    if (bigger == nullptr) return false;
    if (data == nullptr) {
      boxes_of(bigger)[0] = region_.extents;
      bigger->numRects = 1;
    }
    bigger->size = static_cast<long>(grown);
    data = bigger;
    region_.data = data;
  }
  pixman_box32_t* boxes = boxes_of(data);
  std::size_t from = 0;
  if (join) {
    for (std::size_t i = a - last_band; i < a; ++i) boxes[i].y2 = boxes_b[0].y2;
    from = first_band;
  }
  std::memcpy(boxes + a, boxes_b + from, (b - from) * sizeof(pixman_box32_t));
  data->numRects = static_cast<long>(a + b - from);
  region_.extents.x1 = std::min(region_.extents.x1, below.region_.extents.x1);
  region_.extents.x2 = std::max(region_.extents.x2, below.region_.extents.x2);
  region_.extents.y2 = below.region_.extents.y2;
  if (data->numRects == 1) {
    // One box is kept as the extents alone, as pixman keeps it.
    region_.extents = boxes[0];
    std::free(data);
    region_.data = nullptr;
  }
  return true;
}

}  // namespace platform::core
