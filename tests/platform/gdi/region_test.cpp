// Regions against a plain set of pixels: made at once from rectangles in any
// order, built in pieces OR-ed top to bottom (the append) and in any order
// (the merge), read back as rectangles and hit-tested.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// The side of the square test field; expect_region_is also probes one pixel past each edge.
constexpr int kSide = 48;

// Which pixels of a kSide x kSide field are set.
using Pixels = std::vector<bool>;

// Marks each pixel covered by any rectangle, clipped to the field; an empty or inside-out
// rectangle marks nothing because its loop bounds cross.
Pixels pixels_of(const std::vector<RECT>& rects) {
  Pixels set(kSide * kSide, false);
  for (const RECT& r : rects) {
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kSide); ++y) {
      for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kSide); ++x) set[y * kSide + x] = true;
    }
  }
  return set;
}

// Lays out an RGNDATAHEADER followed by the rectangles in one block, with rcBound left zero, and
// creates the region with no transform. An empty vector gives a header with nCount 0 and no
// rectangles after it.
HRGN region_of(const std::vector<RECT>& rects) {
  std::vector<BYTE> block(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), 0, {0, 0, 0, 0}};
  std::memcpy(block.data(), &header, sizeof header);
  if (!rects.empty()) std::memcpy(block.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), reinterpret_cast<const RGNDATA*>(block.data()));
}

// Asks for the size first, then the data; a second call that does not return the same byte count
// yields an empty list. The rectangles follow the header directly.
std::vector<RECT> rects_of(HRGN region) {
  const DWORD bytes = GetRegionData(region, 0, nullptr);
  std::vector<BYTE> block(bytes);
  if (GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(block.data())) != bytes) return {};
  RGNDATAHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  std::vector<RECT> rects(header.nCount);
  std::memcpy(rects.data(), block.data() + sizeof header, rects.size() * sizeof(RECT));
  return rects;
}

// Probes every pixel of the field plus a one-pixel border with PtInRegion, stopping at the first
// wrong one, and then checks that the region's own rectangle list covers exactly the wanted
// pixels.
void expect_region_is(HRGN region, const Pixels& wanted) {
  ASSERT_NE(region, nullptr);
  for (int y = -1; y <= kSide; ++y) {
    for (int x = -1; x <= kSide; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < kSide && y < kSide && wanted[y * kSide + x];
      ASSERT_EQ(PtInRegion(region, x, y) != FALSE, inside) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(pixels_of(rects_of(region)), wanted) << "its rectangles cover the same pixels";
}

// One rectangle per run of set pixels, rows top to bottom.
std::vector<RECT> runs_of(const Pixels& picture) {
  // Each row is scanned left to right, and each maximal run of set pixels becomes a rectangle one
  // pixel high: a row 0 set at x = 2, 3, 4 and 7 gives {2, 0, 5, 1} and {7, 0, 8, 1}.
  std::vector<RECT> runs;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide;) {
      const int start = x;
      while (x < kSide && picture[y * kSide + x]) ++x;
      if (x > start) runs.push_back(RECT{start, y, x, y + 1});
      // Steps past the clear pixel that ended the run, or the one just found clear, so the scan
      // always advances.
      ++x;
    }
  }
  return runs;
}

// The region of `rects` made in pieces of `size`, each OR-ed into the result.
HRGN in_pieces(const std::vector<RECT>& rects, std::size_t size) {
  // The first piece becomes the result and each later piece is OR-ed into it and deleted; with no
  // rectangles at all an empty region is returned.
  HRGN result = nullptr;
  // Consecutive pieces of `size` rectangles, the last possibly shorter: ten rectangles in pieces
  // of 3 give 3, 3, 3 and 1.
  for (std::size_t at = 0; at < rects.size(); at += size) {
    const std::vector<RECT> piece(rects.begin() + static_cast<std::ptrdiff_t>(at),
                                  rects.begin() + static_cast<std::ptrdiff_t>(std::min(rects.size(), at + size)));
    const HRGN made = region_of(piece);
    if (result == nullptr) {
      result = made;
    } else {
      EXPECT_NE(CombineRgn(result, result, made, RGN_OR), RGN_ERROR);
      DeleteObject(made);
    }
  }
  return result != nullptr ? result : region_of({});
}

class Regions : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
  }
};

TEST_F(Regions, RandomRectanglesInAnyOrderMakeTheirUnion) {
  // Fixed seeds keep every round reproducible.
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<RECT> rects;
    for (int i = 0; i < 30; ++i) {
      const int x = static_cast<int>(random() % kSide), y = static_cast<int>(random() % kSide);
      // A width of 0 to 19 that never passes the right edge; kSide - x is at least 1, so the
      // modulus is never zero.
      const int w = static_cast<int>(random() % static_cast<unsigned>(std::min(20, kSide - x)));
      const int h = static_cast<int>(random() % static_cast<unsigned>(std::min(20, kSide - y)));
      // Some empty or inside-out ones among them add nothing.
      rects.push_back(i % 7 == 6 ? RECT{x + w, y, x, y + h} : RECT{x, y, x + w, y + h});
    }
    const HRGN region = region_of(rects);
    std::vector<RECT> drawn;
    for (const RECT& r : rects) {
      // Only rectangles with positive width and height count towards the expected union.
      if (r.left < r.right && r.top < r.bottom) drawn.push_back(r);
    }
    expect_region_is(region, pixels_of(drawn));
    DeleteObject(region);
  }
}

// Rectangles that are already a region's bands are taken as they are; any
// that are not (touching, overlapping, out of order, a band repeating the
// one above) must come out exactly as their union made one at a time.
TEST_F(Regions, RectanglesMadeAtOnceGiveTheCanonicalBandsOfTheirUnion) {
  struct Case {
    const char* name;
    std::vector<RECT> rects;
  };
  std::mt19937 random(23);
  Pixels noise(kSide * kSide);
  // About half of the pixels set, giving many short runs of uneven lengths.
  for (int i = 0; i < kSide * kSide; ++i) noise[i] = random() % 2 == 0;
  const Case cases[] = {
      {"a scan's runs", runs_of(noise)},
      {"one rectangle", {{2, 3, 9, 4}}},
      {"touching in a band", {{0, 0, 2, 1}, {2, 0, 4, 1}}},
      {"out of order in a band", {{5, 0, 7, 1}, {0, 0, 2, 1}}},
      {"a band repeating the one above", {{0, 0, 2, 1}, {4, 0, 6, 1}, {0, 1, 2, 2}, {4, 1, 6, 2}, {1, 2, 3, 3}}},
      {"the last band repeating the one above", {{0, 0, 1, 1}, {3, 0, 4, 1}, {0, 1, 1, 2}, {3, 1, 4, 2}}},
      {"three rows alike, then another", {{0, 0, 2, 1}, {0, 1, 2, 2}, {0, 2, 2, 3}, {1, 3, 2, 4}}},
      {"a row alike in its first span only", {{0, 0, 2, 1}, {4, 0, 5, 1}, {0, 1, 2, 2}, {4, 1, 6, 2}}},
      {"the same spans a row apart", {{0, 0, 2, 1}, {0, 2, 2, 3}}},
      {"bands overlapping", {{0, 0, 2, 2}, {0, 1, 3, 3}}},
      {"one top, two bottoms", {{0, 0, 2, 1}, {3, 0, 5, 2}}},
      {"an inside-out one among them", {{0, 0, 2, 1}, {5, 1, 3, 2}, {0, 2, 1, 3}}},
  };
  for (const Case& c : cases) {
    const HRGN at_once = region_of(c.rects);
    // The reference region is built by OR-ing single rectangles one at a time into an empty
    // region, skipping empty and inside-out ones as the region made at once must ignore them.
    const HRGN one_by_one = region_of({});
    for (const RECT& r : c.rects) {
      if (r.left >= r.right || r.top >= r.bottom) continue;
      const HRGN single = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(one_by_one, one_by_one, single, RGN_OR);
      DeleteObject(single);
    }
    // The rectangle lists must match exactly and in order, not only cover the same pixels.
    const std::vector<RECT> got = rects_of(at_once), wanted = rects_of(one_by_one);
    ASSERT_EQ(got.size(), wanted.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(EqualRect(&got[i], &wanted[i])) << c.name << ", box " << i;
    RECT got_box, wanted_box;
    // GetRgnBox must report the same region type and the same bounding box for both.
    EXPECT_EQ(GetRgnBox(at_once, &got_box), GetRgnBox(one_by_one, &wanted_box)) << c.name;
    EXPECT_TRUE(EqualRect(&got_box, &wanted_box)) << c.name;
    DeleteObject(at_once);
    DeleteObject(one_by_one);
  }
}

TEST_F(Regions, PiecesOredTopToBottomOrInAnyOrderEqualTheRegionMadeAtOnce) {
  std::mt19937 random(5);
  for (int round = 0; round < 10; ++round) {
    // A noisy picture, and one of wide bands whose rows repeat across pieces.
    Pixels picture(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
      // Even rounds use noise with about two thirds of the pixels set. Odd rounds use a
      // checkerboard of 8-pixel-wide, 16-row-high blocks, so identical rows repeat and the pieces
      // must join them into tall bands.
      picture[i] = round % 2 == 0 ? random() % 3 != 0 : ((i % kSide) / 8 + (i / kSide) / 16) % 2 == 0;
    }
    std::vector<RECT> runs = runs_of(picture);
    const HRGN at_once = region_of(runs);
    // Different piece sizes cut the run list at different points, often in the middle of a row.
    for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
      const HRGN built = in_pieces(runs, size);
      expect_region_is(built, picture);
      // EqualRgn asks for the same region, not only the same pixels.
      EXPECT_TRUE(EqualRgn(built, at_once)) << "the same bands, joined where they touch: piece size " << size;
      DeleteObject(built);
    }
    // Shuffled runs are OR-ed in arbitrary order, so the result must not depend on pieces arriving
    // top to bottom.
    std::shuffle(runs.begin(), runs.end(), random);
    const HRGN shuffled = in_pieces(runs, 5);
    expect_region_is(shuffled, picture);
    EXPECT_TRUE(EqualRgn(shuffled, at_once));
    DeleteObject(shuffled);
    DeleteObject(at_once);
  }
}

TEST_F(Regions, PiecesWhoseRowsOverlapAcrossTheCutJoinAsOneRow) {
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    // Rows of segments in order of their left edges, which may overlap or
    // touch the segment before: a piece ending mid-row meets the next there.
    std::vector<RECT> segments;
    // Rows advance by 1 to 3, so some rows stay empty.
    for (int y = 0; y < kSide; y += 1 + static_cast<int>(random() % 3)) {
      // Steps of 0 to 5 keep left edges from ever decreasing while letting a segment repeat,
      // overlap or touch the one before it.
      for (int x = static_cast<int>(random() % 4); x < kSide - 2; x += static_cast<int>(random() % 6)) {
        segments.push_back(RECT{x, y, std::min(kSide, x + 1 + static_cast<int>(random() % 8)), y + 1});
      }
    }
    const HRGN at_once = region_of(segments);
    const Pixels wanted = pixels_of(segments);
    // Sizes chosen so that pieces often end partway through a row.
    for (std::size_t size : {std::size_t{2}, std::size_t{5}, std::size_t{13}}) {
      const HRGN built = in_pieces(segments, size);
      expect_region_is(built, wanted);
      EXPECT_TRUE(EqualRgn(built, at_once)) << "piece size " << size;
      DeleteObject(built);
    }
    DeleteObject(at_once);
  }
}

TEST_F(Regions, AnEmptyPieceOredIntoAnEmptyResultStaysEmpty) {
  const HRGN result = region_of({});
  const HRGN empty = region_of({});
  // OR-ing two empty regions gives NULLREGION, and OR-ing an empty one into a single rectangle
  // leaves a SIMPLEREGION.
  EXPECT_EQ(CombineRgn(result, result, empty, RGN_OR), NULLREGION);
  EXPECT_EQ(CombineRgn(result, result, region_of({RECT{1, 1, 3, 2}}), RGN_OR), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(result, result, empty, RGN_OR), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(result, &box), SIMPLEREGION);
  const RECT wanted{1, 1, 3, 2};
  EXPECT_TRUE(EqualRect(&box, &wanted));
}

TEST_F(Regions, RegionDataAnswersItsSizeFirstAndRefusesAShortBuffer) {
  const HRGN region = region_of({RECT{0, 0, 4, 1}, RECT{1, 1, 2, 2}});
  // With no buffer the answer is the size needed: a header plus two rectangles.
  const DWORD bytes = GetRegionData(region, 0, nullptr);
  EXPECT_EQ(bytes, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  std::vector<BYTE> short_block(bytes - 1);
  // A buffer one byte short is refused with 0.
  EXPECT_EQ(GetRegionData(region, bytes - 1, reinterpret_cast<RGNDATA*>(short_block.data())), 0u);
  std::vector<BYTE> block(bytes);
  ASSERT_EQ(GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(block.data())), bytes);
  RGNDATAHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  EXPECT_EQ(header.nCount, 2u);
  EXPECT_EQ(header.iType, RDH_RECTANGLES);
  // rcBound is filled in from the rectangles themselves, here right 4 and bottom 2.
  EXPECT_EQ(header.rcBound.right, 4);
  EXPECT_EQ(header.rcBound.bottom, 2);
}

TEST_F(Regions, ARegionDataBlockThatClaimsMoreThanItHoldsIsRefused) {
  std::vector<BYTE> block(sizeof(RGNDATAHEADER) + sizeof(RECT));
  // The header counts two rectangles, but the block has room for only one.
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 0, {0, 0, 0, 0}};
  std::memcpy(block.data(), &header, sizeof header);
  EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), reinterpret_cast<const RGNDATA*>(block.data())),
            nullptr);
}

}  // namespace
