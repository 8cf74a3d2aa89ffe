// LOADBMPFROMFILE and BITMAPTOREGION over pictures written here at every
// depth and row order: the palettes read back, the key and its tolerance,
// regions pixel for pixel against the picture, pieces of 2000 runs, and
// every failure exit leaving nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "sorvel/sorvel.h"
#include "tests/support/bmp_pictures.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/test_files.h"

namespace {

using sorvel::testing::BmpLayout;

// The key as a COLORREF (0x00BBGGRR): red and blue at 255, green at 0. The pictures are written as
// 0x00RRGGBB, and magenta reads the same in both orders, so 0xFF00FF pixels match this key.
constexpr std::uint32_t kMagenta = 0x00FF00FF;  // 0x00BBGGRR

// Every test starts from a reset desktop on the headless display with no allocation limit.
// TearDown lifts any limit a test set, so a test that ends early cannot starve the next one.
class ImagePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
    platform::testing::limit_allocations(SIZE_MAX);
  }
  void TearDown() override { platform::testing::limit_allocations(SIZE_MAX); }

  // Writes the bytes into the fixture's temporary directory and returns the path as the string
  // form that LOADBMPFROMFILE and BITMAPTOREGION take.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return dir_.write(name, bytes).string();
  }

  // A 24-bit picture of rows of 0x00RRGGBB colours, top row first.
  std::string write_rgb(const std::string& name, const std::vector<std::vector<DWORD>>& rows) {
    return write(name, sorvel::testing::rgb24_bmp(rows));
  }

  // Holds every file the tests write.
  sorvel::testing::TempDir dir_;
};

// Reads a palette in two calls. GetPaletteEntries with a null buffer returns the entry count, and
// the second call fills a vector of exactly that size.
std::vector<PALETTEENTRY> entries_of(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

// ---- LOADBMPFROMFILE ----

struct TableCase {
  // Used by the instantiation's lambda as the test's name.
  const char* name;
  WORD bits;
  int colors;   // entries the file's table holds
  LONG height;  // negative: top-down
};

// Runs the same load check once per TableCase, on top of the common fixture.
class LoadWithTable : public ImagePictures, public ::testing::WithParamInterface<TableCase> {};

// Each table index gets its own colour: blue i*3 (wrapping past 255), green 255-i, red i. Because
// green alone differs at every index, a shifted or reordered palette fails. Example: bits4_short
// holds 5 colours, so entries 5 to 255 must all be black.
TEST_P(LoadWithTable, ThePaletteIsTheColourTableInOrderThenBlack) {
  const TableCase& c = GetParam();
  BmpLayout layout;
  layout.width = 5;
  layout.height = c.height;
  layout.bits = c.bits;
  for (int i = 0; i < c.colors; ++i) {
    layout.colors.push_back(RGBQUAD{static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0});
  }
  // colors_used records the table's real length, so a short table (5 of 16, 17 of 256) is written
  // and read as short.
  layout.colors_used = static_cast<DWORD>(c.colors);
  // Three rows of indices 0,1,0,1,0, packed at the case's depth. Every case has at least two table
  // entries, so both indices name table colours.
  layout.pixels = sorvel::testing::pack_rows(std::vector<std::vector<DWORD>>(3, {0, 1, 0, 1, 0}), c.bits);
  const std::string file = write("table.bmp", sorvel::testing::bmp_file(layout));

  HPALETTE palette = nullptr;
  const HBITMAP bitmap = LOADBMPFROMFILE(file, palette);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(palette, nullptr);
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  // The bitmap is a DIB section of the file's own depth, not one converted to the screen's depth,
  // so bmBits must point at its pixels.
  EXPECT_EQ(bm.bmBitsPixel, c.bits) << "a section of the file's own depth";
  EXPECT_NE(bm.bmBits, nullptr);
  const std::vector<PALETTEENTRY> entries = entries_of(palette);
  ASSERT_EQ(entries.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = entries[static_cast<std::size_t>(i)];
    const RGBQUAD wanted = i < c.colors ? layout.colors[static_cast<std::size_t>(i)] : RGBQUAD{0, 0, 0, 0};
    EXPECT_EQ(e.peRed, wanted.rgbRed) << i;
    EXPECT_EQ(e.peGreen, wanted.rgbGreen) << i;
    EXPECT_EQ(e.peBlue, wanted.rgbBlue) << i;
    EXPECT_EQ(e.peFlags, 0) << i;
  }
  // Selected into no DC: another takes it at once.
  const HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(dc, bitmap), nullptr);
  DeleteDC(dc);
  // The caller owns both objects: the bitmap and the palette are each deleted here, and each
  // deletion must succeed.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(palette));
}

// The cases cover 1, 4 and 8 bits, full and short tables, and both row orders (negative height is
// top-down).
INSTANTIATE_TEST_SUITE_P(Depths, LoadWithTable,
                         ::testing::Values(TableCase{"bits1", 1, 2, 3}, TableCase{"bits4", 4, 16, 3},
                                           TableCase{"bits4_short", 4, 5, -3}, TableCase{"bits8", 8, 256, 3},
                                           TableCase{"bits8_short_top_down", 8, 17, -3}),
                         [](const ::testing::TestParamInfo<TableCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// 24- and 32-bit pictures carry no colour table. Their palette must match CreateHalftonePalette
// for the screen, entry for entry in red, green and blue; flags are not compared.
TEST_F(ImagePictures, DeepPicturesTakeTheHalftonePalette) {
  for (const WORD bits : {WORD{24}, WORD{32}}) {
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bits = bits;
    // Rows are padded to whole 32-bit words. For width 3 at 24 bits, (72+31)/32 = 3 words, so 12
    // bytes a row; at 32 bits, (96+31)/32 = 3 words as well. Two rows give 24 bytes of 0x40.
    layout.pixels.assign(static_cast<std::size_t>(((3 * bits + 31) / 32) * 4 * 2), 0x40);
    const std::string file = write("deep.bmp", sorvel::testing::bmp_file(layout));
    HPALETTE palette = nullptr;
    const HBITMAP bitmap = LOADBMPFROMFILE(file, palette);
    ASSERT_NE(bitmap, nullptr);
    const HDC screen = GetDC(nullptr);
    const HPALETTE halftone = CreateHalftonePalette(screen);
    ReleaseDC(nullptr, screen);
    const std::vector<PALETTEENTRY> got = entries_of(palette);
    const std::vector<PALETTEENTRY> wanted = entries_of(halftone);
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(got[i].peRed == wanted[i].peRed && got[i].peGreen == wanted[i].peGreen &&
                  got[i].peBlue == wanted[i].peBlue)
          << bits << " bits, entry " << i;
    }
    // The reference halftone palette is this test's own, so it is deleted along with the two
    // loaded objects.
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(palette), static_cast<HGDIOBJ>(halftone)}) {
      DeleteObject(o);
    }
  }
}

// A missing file, and a file holding only the 'BM' signature and three bytes, must both return
// null. The palette argument must keep its value, and no GDI object may be left behind.
TEST_F(ImagePictures, AFileThatDoesNotLoadGivesNullAndLeavesThePalette) {
  // A non-null value that is only compared, never used as a handle; any write to the palette
  // argument would change it.
  const HPALETTE before = reinterpret_cast<HPALETTE>(0x1234);
  const std::size_t objects = platform::testing::live_objects();
  for (const std::string& file : {(dir_.path() / "missing.bmp").string(), write("junk.bmp", {'B', 'M', 1, 2, 3})}) {
    HPALETTE palette = before;
    EXPECT_EQ(LOADBMPFROMFILE(file, palette), nullptr) << file;
    EXPECT_EQ(palette, before);
  }
  EXPECT_EQ(platform::testing::live_objects(), objects) << "nothing made";
}

// ---- BITMAPTOREGION ----

// Whether each pixel of `rows` (0x00RRGGBB) is in the region.
void expect_region_of(HRGN region, const std::vector<std::vector<DWORD>>& rows,
                      const std::vector<std::vector<bool>>& opaque) {
  ASSERT_NE(region, nullptr);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      EXPECT_EQ(PtInRegion(region, static_cast<int>(x), static_cast<int>(y)) != FALSE, opaque[y][x])
          << "(" << x << ", " << y << ")";
    }
  }
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_TRUE(box.right <= static_cast<LONG>(rows.front().size()) && box.bottom <= static_cast<LONG>(rows.size()));
}

struct KeyCase {
  const char* name;
  std::uint32_t key;  // 0x00BBGGRR
  // How far above each key channel a pixel's channel may lie and still count as the key.
  BYTE tolerance;
  DWORD pixel;  // 0x00RRGGBB
  // Whether the middle pixel is expected to be left out of the region.
  bool hole;
};

class KeyAndTolerance : public ImagePictures, public ::testing::WithParamInterface<KeyCase> {};

// The picture is one row: black, the case's pixel, black. The black pixel at (0, 0) must always
// stay in, so a case cannot pass by the whole picture becoming a hole.
TEST_P(KeyAndTolerance, APixelIsAHoleWhenEveryChannelLiesFromTheKeyUp) {
  const KeyCase& c = GetParam();
  const std::string file = write_rgb("key.bmp", {{0x000000, c.pixel, 0x000000}});
  const HRGN region = BITMAPTOREGION(file, c.key, c.tolerance);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(PtInRegion(region, 1, 0) == FALSE, c.hole);
  EXPECT_TRUE(PtInRegion(region, 0, 0));
  DeleteObject(region);
}

// With magenta and tolerance 1, green 1 is a hole but green 2 is not. Red or blue at 254 lies
// below the key, so it is not a hole. Tolerance 0 takes only the exact key. The key's top byte
// plays no part.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAndTolerance,
                         ::testing::Values(KeyCase{"magenta", kMagenta, 1, 0xFF00FF, true},
                                           KeyCase{"green_1", kMagenta, 1, 0xFF01FF, true},
                                           KeyCase{"red_254", kMagenta, 1, 0xFE00FF, false},
                                           KeyCase{"green_2", kMagenta, 1, 0xFF02FF, false},
                                           KeyCase{"blue_254", kMagenta, 1, 0xFF00FE, false},
                                           KeyCase{"exact_only", kMagenta, 0, 0xFF01FF, false},
                                           KeyCase{"exact", kMagenta, 0, 0xFF00FF, true},
                                           // A key channel of 250 with tolerance 10 takes 250 to 255.
                                           KeyCase{"cut_at_255", 0x00FAFAFA, 10, 0xFFFFFF, true},
                                           KeyCase{"from_the_key", 0x00FAFAFA, 10, 0xFAFAFA, true},
                                           KeyCase{"below_the_key", 0x00FAFAFA, 10, 0xF9FAFA, false},
                                           KeyCase{"top_byte_ignored", 0x7AFF00FF, 1, 0xFF00FF, true}),
                         [](const ::testing::TestParamInfo<KeyCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// Rows o o k o, o o o o and k k k k. Each horizontal run of non-key pixels becomes one rectangle
// one pixel high, and the rectangles come back in row order.
TEST_F(ImagePictures, EachRunOfARowIsOneRectangle) {
  constexpr DWORD k = 0xFF00FF;
  constexpr DWORD o = 0x102030;
  const std::string file = write_rgb("runs.bmp", {{o, o, k, o}, {o, o, o, o}, {k, k, k, k}});
  const HRGN region = BITMAPTOREGION(file, kMagenta, 1);
  ASSERT_NE(region, nullptr);
  // With a null buffer, GetRegionData returns the bytes needed. The second call fills them with a
  // RGNDATAHEADER followed by nCount RECTs, which memcpy copies out of the byte buffer.
  const DWORD bytes = GetRegionData(region, 0, nullptr);
  std::vector<BYTE> data(bytes);
  GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(data.data()));
  RGNDATAHEADER header;
  std::memcpy(&header, data.data(), sizeof header);
  std::vector<RECT> rects(header.nCount);
  std::memcpy(rects.data(), data.data() + sizeof header, rects.size() * sizeof(RECT));
  // (0, 0, 2, 1) and (3, 0, 4, 1); the full row (0, 1, 4, 2); nothing for the last.
  const RECT wanted[3] = {{0, 0, 2, 1}, {3, 0, 4, 1}, {0, 1, 4, 2}};
  ASSERT_EQ(rects.size(), 3u);
  // Compared by position: the region's rectangles must come in this order, top row first, left to
  // right.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(EqualRect(&rects[i], &wanted[i])) << i;
  DeleteObject(region);
}

// A picture made only of key pixels must give a region object that exists but is empty, which
// GetRgnBox reports as NULLREGION, not a null handle.
TEST_F(ImagePictures, APictureAllOfTheKeyGivesAnEmptyRegion) {
  const std::string file = write_rgb("holes.bmp", std::vector<std::vector<DWORD>>(3, std::vector<DWORD>(3, 0xFF00FF)));
  const HRGN region = BITMAPTOREGION(file, kMagenta, 1);
  ASSERT_NE(region, nullptr) << "a region, not 0";
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  DeleteObject(region);
}

struct DepthCase {
  const char* name;
  WORD bits;
  // Multiplies the height, so the same stored rows are written bottom-up or top-down.
  LONG sign;  // -1: top-down
  // Entries in the colour table; 0 for 24 and 32 bits, which have none.
  int colors;
};

class RegionAtEveryDepth : public ImagePictures, public ::testing::WithParamInterface<DepthCase> {};

// Random pictures whose pixels are key or not by the colour their depth gives
// them: colour-table pictures by their table's colours.
TEST_P(RegionAtEveryDepth, TheRegionIsThePictureLessItsKeyPixels) {
  const DepthCase& c = GetParam();
  // The seed comes from the case, so each depth gets its own fixed, repeatable picture. For
  // example, bits8 gives 8*31+256 = 504.
  std::mt19937 random(static_cast<std::uint32_t>(c.bits * 31 + c.colors));
  constexpr LONG kWidth = 37;
  constexpr LONG kHeight = 11;
  BmpLayout layout;
  layout.width = kWidth;
  layout.height = kHeight * c.sign;
  layout.bits = c.bits;
  for (int i = 0; i < c.colors; ++i) {
    // Every third entry magenta, or one step off it.
    layout.colors.push_back(i % 3 == 0 ? RGBQUAD{255, static_cast<BYTE>(i % 2), 255, 0}
                                       : RGBQUAD{static_cast<BYTE>(random()), static_cast<BYTE>(random()), 255, 0});
  }
  layout.colors_used = static_cast<DWORD>(c.colors);
  std::vector<std::vector<DWORD>> stored(kHeight, std::vector<DWORD>(kWidth));
  for (auto& row : stored) {
    for (DWORD& v : row) {
      // Up to 8 bits a stored value is a table index below 2^bits. Above 8 bits it is a colour:
      // about a third of pixels are magenta or magenta with green 1 (both holes at tolerance 1),
      // and the rest are random.
      if (c.bits <= 8) {
        v = static_cast<DWORD>(random() % (1u << c.bits));
      } else {
        const bool key = random() % 3 == 0;
        v = key ? (random() % 2 == 0 ? 0xFF00FFu : 0xFF01FFu) : static_cast<DWORD>(random() & 0xFFFFFF);
      }
    }
  }
  layout.pixels = sorvel::testing::pack_rows(stored, c.bits);
  const std::string file = write("depth.bmp", sorvel::testing::bmp_file(layout));

  // The reference: the picture's colours as the platform reads them back.
  const std::optional<sorvel::testing::Picture> picture = sorvel::testing::load_picture(file);
  ASSERT_TRUE(picture.has_value());
  std::vector<std::vector<DWORD>> colours(kHeight, std::vector<DWORD>(kWidth));
  std::vector<std::vector<bool>> opaque(kHeight, std::vector<bool>(kWidth));
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG x = 0; x < kWidth; ++x) {
      const COLORREF c0 = picture->at(x, y);
      colours[y][x] = c0;
      opaque[y][x] = !(GetRValue(c0) == 255 && GetGValue(c0) <= 1 && GetBValue(c0) == 255);
    }
  }
  const HRGN region = BITMAPTOREGION(file, kMagenta, 1);
  expect_region_of(region, colours, opaque);
  DeleteObject(region);
}

// These cases add a short 4-bit table, a top-down 8-bit picture with 200 entries, and both row
// orders at 24 bits.
INSTANTIATE_TEST_SUITE_P(Depths, RegionAtEveryDepth,
                         ::testing::Values(DepthCase{"bits1", 1, 1, 2}, DepthCase{"bits4_short_table", 4, 1, 7},
                                           DepthCase{"bits8", 8, 1, 256}, DepthCase{"bits8_top_down", 8, -1, 200},
                                           DepthCase{"bits24", 24, 1, 0}, DepthCase{"bits24_top_down", 24, -1, 0},
                                           DepthCase{"bits32", 32, 1, 0}),
                         [](const ::testing::TestParamInfo<DepthCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// Rows of one-pixel runs, `runs` of them in all, in rows of 100.
std::vector<std::vector<DWORD>> picture_of_runs(int runs) {
  std::vector<std::vector<DWORD>> rows;
  for (int left = runs; left > 0; left -= 100) {
    std::vector<DWORD> row(200, 0xFF00FF);
    for (int i = 0; i < std::min(left, 100); ++i) row[static_cast<std::size_t>(2 * i)] = 0x336699;
    rows.push_back(row);
  }
  return rows;
}

TEST_F(ImagePictures, PiecesOfTwoThousandRunsMakeOneRegion) {
  // Run counts just below, at and above one 2000-run piece, and one past two pieces. Whatever the
  // split, the region must match the picture pixel for pixel.
  for (int runs : {1999, 2000, 2001, 4001}) {
    const std::vector<std::vector<DWORD>> rows = picture_of_runs(runs);
    std::vector<std::vector<bool>> opaque;
    for (const auto& row : rows) {
      opaque.emplace_back();
      for (DWORD v : row) opaque.back().push_back(v != 0xFF00FF);
    }
    const HRGN region = BITMAPTOREGION(write_rgb("runs.bmp", rows), kMagenta, 1);
    SCOPED_TRACE(runs);
    expect_region_of(region, rows, opaque);
    DeleteObject(region);
  }
}

// Rows of every width around the scan's 64-pixel steps, with single holes
// and single opaque pixels at every place near a step's edge, and noise.
TEST_F(ImagePictures, RunsEndWhereTheirPixelsDoInRowsOfAnyWidth) {
  constexpr DWORD k = 0xFF00FF;
  constexpr DWORD o = 0x336699;
  std::mt19937 random(12);
  // Widths on both sides of one and two 64-pixel steps, plus 1, 2 and 200.
  for (int width : {1, 2, 63, 64, 65, 127, 128, 129, 200}) {
    // The first two rows of each picture are all opaque and all key.
    std::vector<std::vector<DWORD>> rows = {std::vector<DWORD>(width, o), std::vector<DWORD>(width, k)};
    // Places near each step's edge and at the row's end. Those outside a narrow row are skipped:
    // width 1 keeps only 0, and width 63 drops 63 and above. When a place is repeated (width 64:
    // 62 and 63 again), its rows are simply added twice.
    for (int at : {0, 1, 62, 63, 64, 65, 127, 128, width - 2, width - 1}) {
      if (at < 0 || at >= width) continue;
      rows.push_back(std::vector<DWORD>(width, o));
      rows.back()[at] = k;
      rows.push_back(std::vector<DWORD>(width, k));
      rows.back()[at] = o;
    }
    // Four rows of random key and opaque pixels from the fixed seed 12.
    for (int i = 0; i < 4; ++i) {
      rows.emplace_back();
      for (int x = 0; x < width; ++x) rows.back().push_back(random() % 2 == 0 ? k : o);
    }
    std::vector<std::vector<bool>> opaque;
    for (const auto& row : rows) {
      opaque.emplace_back();
      for (DWORD v : row) opaque.back().push_back(v != k);
    }
    const HRGN region = BITMAPTOREGION(write_rgb("widths.bmp", rows), kMagenta, 1);
    SCOPED_TRACE(width);
    expect_region_of(region, rows, opaque);
    DeleteObject(region);
  }
}

TEST_F(ImagePictures, EveryFailureExitLeavesNothingBehind) {
  // 150 runs in 200 x 2 pixels: 1200 bytes at 24 bits, 1600 at 32.
  const std::string file = write_rgb("small.bmp", picture_of_runs(150));
  DeleteObject(BITMAPTOREGION(file, kMagenta, 1));  // the stock objects it uses are made once
  // The baseline is taken after the warm-up call, so objects made once and kept are not counted as
  // leaks.
  const std::size_t objects = platform::testing::live_objects();
  // A missing file fails before anything is made.
  EXPECT_EQ(BITMAPTOREGION((dir_.path() / "missing.bmp").string(), kMagenta, 1), nullptr);
  EXPECT_EQ(platform::testing::live_objects(), objects);

  // The 32-bit copy cannot be made: the picture loads, its copy is larger.
  platform::testing::limit_allocations(1300);
  EXPECT_EQ(BITMAPTOREGION(file, kMagenta, 1), nullptr);
  EXPECT_EQ(platform::testing::live_objects(), objects) << "no DIB section";

  // The run buffer (1632 bytes) cannot grow to 200 rectangles (3232).
  platform::testing::limit_allocations(2000);
  EXPECT_EQ(BITMAPTOREGION(file, kMagenta, 1), nullptr);
  EXPECT_EQ(platform::testing::live_objects(), objects) << "no buffer growth";
  platform::testing::limit_allocations(3232);  // just room for the grown buffer: the refusal above was its growth
  const HRGN grown = BITMAPTOREGION(file, kMagenta, 1);
  EXPECT_NE(grown, nullptr);
  DeleteObject(grown);
  // With the limit gone, a normal call succeeds. The final count shows that every failed call
  // above released what it had made.
  platform::testing::limit_allocations(SIZE_MAX);
  const HRGN region = BITMAPTOREGION(file, kMagenta, 1);
  EXPECT_NE(region, nullptr);
  DeleteObject(region);
  EXPECT_EQ(platform::testing::live_objects(), objects);
}

// A key above 0x7FFFFFFF makes BITMAPTOREGION end the process with code 70 and a message naming
// the key in decimal. The threadsafe death-test style runs the test again in a fresh process.
TEST_F(ImagePictures, AKeyAboveTheSignedRangeStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string file = write_rgb("one.bmp", {{0x000000}});
  // 0x80FF00FF is 2164195583. The dots in the expected range are escaped because the message is
  // matched as a regular expression.
  EXPECT_EXIT(BITMAPTOREGION(file, 0x80FF00FF, 1), ::testing::ExitedWithCode(70),
              "BITMAPTOREGION: TRANSCOLOR 2164195583 is outside 0\\.\\.2147483647");
}

}  // namespace
