// Palettes on a true-colour display: made from a table or the halftone set,
// read back, selected and realised; colour tables read from the selected
// section.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/platform/gdi/gdi_pictures.h"

namespace {

// Each test starts from a reset desktop on the headless display, so palette and DC state does not
// carry from one test to the next.
class Palettes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
  }
};

// The first call, with no buffer, returns the entry count; the second reads that many entries.
std::vector<PALETTEENTRY> entries_of(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

bool same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

TEST_F(Palettes, APaletteKeepsItsEntriesInOrder) {
  // LOGPALETTE already holds one PALETTEENTRY, so 255 more make room for 256.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  // The version is checked: further down, the same block with 0x200 makes CreatePalette fail.
  logical->palVersion = 0x300;
  logical->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    logical->palPalEntry[i] =
        PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
  }
  const HPALETTE palette = CreatePalette(logical);
  ASSERT_NE(palette, nullptr);
  const std::vector<PALETTEENTRY> back = entries_of(palette);
  ASSERT_EQ(back.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(same(back[static_cast<std::size_t>(i)], logical->palPalEntry[i])) << i;
  WORD count = 0;
  // For a palette, GetObjectA writes the entry count as a WORD.
  EXPECT_EQ(GetObjectA(palette, sizeof count, &count), static_cast<int>(sizeof count));
  EXPECT_EQ(count, 256);
  PALETTEENTRY tail[4];
  // Asking for four entries from index 254 returns only the two that exist.
  EXPECT_EQ(GetPaletteEntries(palette, 254, 4, tail), 2u) << "only the entries there are";

  logical->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(logical), nullptr);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(Palettes, TheHalftonePaletteHasTheStaticColoursAndACube) {
  const HDC screen = GetDC(nullptr);
  const HPALETTE halftone = CreateHalftonePalette(screen);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(halftone, nullptr);
  const std::vector<PALETTEENTRY> entries = entries_of(halftone);
  ASSERT_EQ(entries.size(), 256u);
  const std::vector<PALETTEENTRY> statics = entries_of(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  ASSERT_EQ(statics.size(), 20u);
  // The twenty stock colours are split in two: entries 0 to 9 open the halftone palette and
  // entries 246 to 255 close it.
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(same(entries[static_cast<std::size_t>(i)], statics[static_cast<std::size_t>(i)])) << i;
    EXPECT_TRUE(same(entries[static_cast<std::size_t>(246 + i)], statics[static_cast<std::size_t>(10 + i)])) << i;
  }
  // Eighteen cube colours with green 153 must appear somewhere in the palette, at any position.
  for (int r : {0, 51, 102, 153, 204, 255}) {
    for (int b : {0, 102, 255}) {
      const PALETTEENTRY wanted{static_cast<BYTE>(r), 153, static_cast<BYTE>(b), 0};
      EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const PALETTEENTRY& e) { return same(e, wanted); }));
    }
  }
  EXPECT_EQ(CreateHalftonePalette(nullptr), nullptr) << "a DC is needed";
}

TEST_F(Palettes, SelectingAndRealisingAsOnATrueColourDisplay) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  const HDC screen = GetDC(nullptr);
  const HPALETTE halftone = CreateHalftonePalette(screen);
  // SelectPalette returns the palette it replaces, and a new memory DC starts with
  // DEFAULT_PALETTE.
  EXPECT_EQ(SelectPalette(dc, halftone, TRUE), stock) << "a new DC holds the default palette";
  EXPECT_EQ(RealizePalette(dc), 0u) << "no system palette to map into";
  EXPECT_EQ(SelectPalette(dc, stock, FALSE), halftone);
  EXPECT_EQ(SelectPalette(screen, halftone, FALSE), stock);
  // A null DC makes RealizePalette fail with GDI_ERROR.
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  // Selecting a null palette fails and returns null.
  EXPECT_EQ(SelectPalette(dc, nullptr, FALSE), nullptr);
  ReleaseDC(nullptr, screen);
  DeleteDC(dc);
}

TEST_F(Palettes, TheColourTableOfTheSelectedSectionReadsBack) {
  // A table of five colours: the rest of the indices are black.
  const sorvel::testing::Section section = sorvel::testing::make_section(4, 4, 8, 5);
  const HDC dc = CreateCompatibleDC(nullptr);
  RGBQUAD table[256];
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 0u) << "nothing selected yet";
  SelectObject(dc, section.bitmap);
  // Though only five colours were given, an 8-bit section reports all 256 entries.
  ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
  for (std::size_t i = 0; i < 256; ++i) {
    const RGBQUAD wanted = i < 5 ? section.colors[i] : RGBQUAD{0, 0, 0, 0};
    EXPECT_EQ(table[i].rgbRed, wanted.rgbRed) << i;
    EXPECT_EQ(table[i].rgbGreen, wanted.rgbGreen) << i;
    EXPECT_EQ(table[i].rgbBlue, wanted.rgbBlue) << i;
  }
  // From index 250 only six of the 256 entries remain.
  EXPECT_EQ(GetDIBColorTable(dc, 250, 10, table), 6u);
  DeleteDC(dc);
}

}  // namespace
