// BitBlt between memory DCs at every depth, against a plain decoding of the
// source's bytes; cut to the source and the target; FillRect at every
// depth; text on memory DCs.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/platform/gdi/gdi_pictures.h"

namespace {

using sorvel::testing::colour_at;
using sorvel::testing::fill_noise;
using sorvel::testing::make_section;
using sorvel::testing::Section;

// Masks for 16-bit pixels with five red bits, six green bits and five blue bits, from the top
// down.
constexpr DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
constexpr DWORD kBgr32[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the low byte

// Each test starts from a reset desktop on the headless display.
class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
  }

  // A memory DC holding `section`'s bitmap, for the life of the test (a
  // bitmap is in one DC at a time).
  HDC dc_with(const Section& section) {
    // A memory DC that is not tied to any window.
    const HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(dc, section.bitmap), nullptr) << "a bitmap is in one DC at a time";
    // Kept so that TearDown deletes every DC made during the test.
    dcs_.push_back(dc);
    return dc;
  }
  void TearDown() override {
    for (HDC dc : dcs_) DeleteDC(dc);
  }

 private:
  std::vector<HDC> dcs_;
};

// The source layout for each blit case. `masks` stays null where the depth's default layout is
// used.
struct Format {
  const char* name;
  WORD depth;
  int colors;  // table entries; -1 for the full table
  const DWORD* masks;
  // Multiplies the height, so -1 makes a top-down section.
  int height_sign;  // -1: top-down
};

// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class BlitInto32Bits : public Gdi, public ::testing::WithParamInterface<Format> {};

// The copy is checked against colour_at's own decoding of the source bytes, pixel by pixel, into
// both a bottom-up and a top-down 32-bit target.
TEST_P(BlitInto32Bits, EveryPixelTakesTheColourItsFormatGivesIt) {
  const Format& f = GetParam();
  // An odd width puts every depth's rows off whole bytes and words.
  const Section from = make_section(37, 23 * f.height_sign, f.depth, f.colors, f.masks);
  ASSERT_NE(from.bitmap, nullptr);
  fill_noise(from, 7);
  const HDC source = dc_with(from);
  for (int target_sign : {1, -1}) {
    const Section to = make_section(37, 23 * target_sign, 32);
    // Each target gets a new DC, because a bitmap can be selected into only one DC at a time.
    ASSERT_TRUE(BitBlt(dc_with(to), 0, 0, 37, 23, source, 0, 0, SRCCOPY));
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 37; ++x) {
        ASSERT_EQ(colour_at(to, x, y), colour_at(from, x, y)) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// The last argument names each instantiated case after its Format.
INSTANTIATE_TEST_SUITE_P(
    EveryDepth, BlitInto32Bits,
    ::testing::Values(Format{"bits1", 1, -1, nullptr, 1}, Format{"bits4", 4, -1, nullptr, 1},
                      Format{"bits4_short_table", 4, 5, nullptr, 1}, Format{"bits8", 8, -1, nullptr, 1},
                      Format{"bits8_top_down", 8, -1, nullptr, -1}, Format{"bits8_short_table", 8, 100, nullptr, 1},
                      Format{"bits16_555", 16, 0, nullptr, 1}, Format{"bits16_565", 16, 0, k565, -1},
                      Format{"bits24", 24, 0, nullptr, 1}, Format{"bits32", 32, 0, nullptr, 1},
                      Format{"bits32_fields", 32, 0, kBgr32, 1}),
    [](const ::testing::TestParamInfo<Format>& case_info) { return std::string(case_info.param.name); });

TEST_F(Gdi, BlitsAreCutToTheSourcePictureAndTheTarget) {
  const Section from = make_section(8, 8, 24);
  fill_noise(from, 3);
  const Section to = make_section(10, 10, 32);
  const HDC target = dc_with(to);
  const HBRUSH grey = CreateSolidBrush(RGB(50, 60, 70));
  const RECT all{0, 0, 10, 10};
  // Untouched pixels keep this grey, which is how the check below tells them apart from copied
  // ones.
  FillRect(target, &all, grey);
  // Source corner at (-2, 5): only its part inside the picture is copied,
  // to where it lands; the target's right column cuts the rest.
  ASSERT_TRUE(BitBlt(target, 4, 1, 20, 20, dc_with(from), -2, 5, SRCCOPY));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int sx = x - 4 - 2;
      const int sy = y - 1 + 5;
      // Source x of -2 and -1 lies outside the picture, so target columns 4 and 5 stay grey. For
      // example, (6, 1) takes source (0, 5), and y = 4 would need source row 8, past the picture's
      // 8 rows. The target's 10 columns stop x at 9 (source x 3).
      const bool copied = x >= 6 && y >= 1 && sx < 8 && sy < 8;
      EXPECT_EQ(colour_at(to, x, y), copied ? colour_at(from, sx, sy) : RGB(50, 60, 70)) << x << ", " << y;
    }
  }
  DeleteObject(grey);
}

TEST_F(Gdi, BlitsBetweenOtherFormatsGoThroughTheColour) {
  // 32 bits into a colour-table section take the nearest entry (the first
  // of equals).
  const Section from = make_section(5, 1, 32);
  const COLORREF colours[5] = {RGB(255, 0, 0), RGB(0, 250, 0), RGB(3, 3, 250), RGB(255, 255, 255), RGB(0, 0, 0)};
  for (int x = 0; x < 5; ++x) {
    // Builds each 32-bit pixel with red in bits 16 to 23, green in bits 8 to 15 and blue in the
    // low byte.
    const DWORD v =
        static_cast<DWORD>(GetRValue(colours[x])) << 16 | GetGValue(colours[x]) << 8 | GetBValue(colours[x]);
    std::memcpy(from.row(0) + 4 * x, &v, 4);
  }
  Section indexed = make_section(5, 1, 4, 4);
  const HDC target = dc_with(indexed);
  // RGBQUAD lists blue, green, red, so the entries are black, red, green and blue.
  const RGBQUAD table[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  SetDIBColorTable(target, 0, 4, table);
  // colour_at decodes through `colors`, so the section's copy of the table must match the one set
  // in the DC.
  indexed.colors.assign(table, table + 4);
  ASSERT_TRUE(BitBlt(target, 0, 0, 5, 1, dc_with(from), 0, 0, SRCCOPY));
  // White is equally far from red, green and blue, so it takes red, the first of these in the
  // table. The near-green and near-blue colours go to green and blue.
  const COLORREF nearest[5] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 0)};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(colour_at(indexed, x, 0), nearest[x]) << x;
}

// Within one picture, source and target may overlap in either direction.
TEST_F(Gdi, ABlitWithinOnePictureCopiesWhatWasThereBefore) {
  for (const WORD depth : {WORD{4}, WORD{32}}) {
    for (const POINT shift : {POINT{0, 3}, POINT{0, -3}, POINT{2, 1}, POINT{-2, -1}}) {
      const Section picture = make_section(12, 10, depth);
      fill_noise(picture, 7);
      const Section before = make_section(12, 10, depth);
      // Filled with the same seed, so `before` keeps the picture's original pixels.
      fill_noise(before, 7);
      const HDC dc = dc_with(picture);
      ASSERT_TRUE(BitBlt(dc, 2 + shift.x, 3 + shift.y, 8, 5, dc, 2, 3, SRCCOPY));
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
          const int sx = x - shift.x, sy = y - shift.y;
          // A copy in the wrong order would read rows it had already written. With shift (0, 3),
          // row 9 must hold the original row 6, not row 3's pixels that a top-down copy would
          // already have moved into row 6.
          const bool copied = sx >= 2 && sx < 10 && sy >= 3 && sy < 8;
          ASSERT_EQ(colour_at(picture, x, y), colour_at(before, copied ? sx : x, copied ? sy : y))
              << depth << " bits, shift (" << shift.x << ", " << shift.y << "), pixel (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(Gdi, OnlyCopyingIsARasterOperation) {
  const Section a = make_section(4, 4, 32);
  const Section b = make_section(4, 4, 32);
  const HDC target = dc_with(a);
  // Only SRCCOPY is accepted, so the SRCPAINT blit is refused.
  EXPECT_FALSE(BitBlt(target, 0, 0, 4, 4, dc_with(b), 0, 0, 0x00EE0086));  // SRCPAINT
  const HDC screen = GetDC(nullptr);
  EXPECT_FALSE(BitBlt(target, 0, 0, 4, 4, screen, 0, 0, SRCCOPY)) << "no bitmap to copy from";
  ReleaseDC(nullptr, screen);
}

class FillAtEveryDepth : public Gdi, public ::testing::WithParamInterface<WORD> {};

// The rectangle's right and bottom are exclusive, so x runs from 2 to 6 and y from 1 to 3.
// Everywhere else, the section's initial pixels must read as black.
TEST_P(FillAtEveryDepth, FillsExactlyTheRectangleWithTheNearestValue) {
  const WORD depth = GetParam();
  Section s = make_section(9, 6, depth);
  const HDC dc = dc_with(s);
  const RECT area{2, 1, 7, 4};
  const HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  if (depth <= 8) {
    // White at the last entry, black everywhere else.
    std::vector<RGBQUAD> table(std::size_t{1} << depth, RGBQUAD{0, 0, 0, 0});
    table.back() = RGBQUAD{255, 255, 255, 0};
    SetDIBColorTable(dc, 0, static_cast<UINT>(table.size()), table.data());
    s.colors = table;
  }
  ASSERT_NE(FillRect(dc, &area, brush), 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
      EXPECT_EQ(colour_at(s, x, y), inside ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << ", " << y;
    }
  }
  DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Depths, FillAtEveryDepth, ::testing::Values(1, 4, 8, 16, 24, 32));

TEST_F(Gdi, TextOnAMemoryDcIsMeasuredButNotDrawn) {
  const Section s = make_section(64, 16, 32);
  const HDC dc = dc_with(s);
  RECT area{0, 0, 64, 16};
  // Drawing on a memory DC returns 0, while measuring with DT_CALCRECT still returns a height
  // greater than zero.
  EXPECT_EQ(DrawTextA(dc, "Ag", -1, &area, DT_SINGLELINE), 0) << "a failure, not success without ink";
  RECT measured{0, 0, 0, 0};
  EXPECT_GT(DrawTextA(dc, "Ag", -1, &measured, DT_CALCRECT | DT_SINGLELINE), 0);
}

}  // namespace
