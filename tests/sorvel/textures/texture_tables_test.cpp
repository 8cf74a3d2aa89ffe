// The BMP and TGA texture tables on a real GL context: what reaches the
// texture (read back with glGetTexImage), its parameters, the slots' bounds
// and what a failed load leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "sorvel/sorvel.h"
#include "sorvel/textures/tga_texts.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_files.h"
#include "tests/sorvel/textures/tga_files.h"

namespace sorvel::testing {
namespace {

// Reads a parameter of level 0 of the texture now bound to GL_TEXTURE_2D, so it reports on
// whatever the last load or select call left bound.
GLint texture_level_int(GLenum name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
  return value;
}
// Reads the bound texture object's own parameters, such as its filters and wrap modes, rather than
// those of one mip level.
GLint texture_int(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}
// Reads global GL state, such as the unpack settings and the current binding.
GLint get_int(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}
// Gives 0 when nothing is bound, which is how the tests see that an empty slot was selected.
GLuint bound_texture() { return static_cast<GLuint>(get_int(GL_TEXTURE_BINDING_2D)); }

// The bound texture's pixels, rows packed tight, first row (t = 0) first.
std::vector<std::uint8_t> bound_pixels(GLenum format) {
  // Each pixel is three bytes for GL_RGB and four for GL_RGBA, and the vector is sized from the
  // bound texture's own width and height.
  const std::size_t components = format == GL_RGBA ? 4 : 3;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture_level_int(GL_TEXTURE_WIDTH)) *
                                   static_cast<std::size_t>(texture_level_int(GL_TEXTURE_HEIGHT)) * components);
  // At the default pack alignment of 4, a 5-pixel RGB row of 15 bytes would be written as 16 and
  // overrun the vector. Alignment 1 keeps each row at exactly width times components.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// A colour of its own for every position, as 0x00RRGGBB.
DWORD colour_at(LONG x, LONG y) {
  // Red grows with x, green grows with y and blue falls with both, so neighbouring pixels differ
  // in every channel. For example, (0, 0) gives 0x280AC8 and (1, 1) gives red 90, green 70 and
  // blue 173.
  return static_cast<DWORD>((40 + 50 * x) << 16 | (10 + 60 * y) << 8 | (200 - 20 * x - 7 * y));
}

class TextureTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each death test then re-runs the test binary instead of forking this process, which holds a
    // live GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::testing::use_headless_display();
    // One context for the process, never closed: closing unloads the GL
    // driver, and what it keeps would then show as leaks of no library.
    static GlTestContext* const context = new GlTestContext(16, 16);
    // Without a context every GL call below would fail, so the suite stops here and reports the
    // context's own reason.
    ASSERT_TRUE(context->error().empty()) << context->error();
    // The tables and GL state are shared by every test in the process. Each test therefore starts
    // with nothing bound, texturing off and the default unpack alignment of 4, and later tests
    // check that the loaders leave that alignment as they found it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Zeroed slots stand for slots never loaded, so a name left over from an earlier test cannot
    // pass for a fresh load.
    TEXTUREID2.fill(0);
    TEXTURETGA2.fill(TGATEXTURE{});
    // Each box is recorded instead of shown and answered with IDOK, so a failing load returns at
    // once and the test can count the boxes.
    platform::testing::set_message_box_handler([this](const platform::testing::MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
  }
  void TearDown() override {
    platform::testing::set_message_box_handler({});
    // A GL error that a loader raised and nobody read shows up here, as a failure of the test that
    // caused it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  std::string bmp(const std::vector<std::uint8_t>& bytes, const char* name = "texture.bmp") {
    return dir_.write(name, bytes).string();
  }
  // A 24-bit picture of colour_at, top row first.
  std::string rgb24(LONG width, LONG height) {
    std::vector<std::vector<DWORD>> rows(static_cast<std::size_t>(height));
    for (LONG y = 0; y < height; ++y) {
      for (LONG x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)].push_back(colour_at(x, y));
    }
    return bmp(rgb24_bmp(rows));
  }
  std::string tga(std::uint8_t bpp, const char* name = "texture.tga") {
    std::vector<std::uint8_t> pixels;
    // This makes the six pixels of the 3 x 2 image. Pixel i has bytes i, 100 + i and 200 + i, plus
    // an alpha of 50 + i at 32 bits. Type 2 stores them uncompressed, so the body is 18 or 24
    // bytes.
    for (int i = 0; i < 6; ++i) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                                   static_cast<std::uint8_t>(200 + i)});
      if (bpp == 32) pixels.push_back(static_cast<std::uint8_t>(50 + i));
    }
    return dir_.write(name, tga_file(2, 3, 2, bpp, pixels)).string();
  }

  // Each test gets a fresh folder, so files written in one test never reach another.
  TempDir dir_;
  // Holds every box the loaders showed during the test, in the order shown.
  std::vector<platform::testing::MessageBoxCall> boxes_;
};

// The bytes the texture must hold for a picture of colour_at: bottom row first, red first.
std::vector<std::uint8_t> expected_rgb(LONG width, LONG height) {
  std::vector<std::uint8_t> bytes;
  // y runs from the last row down because the uploaded texture starts with the picture's bottom
  // row. For a 4 x 2 picture the first three bytes come from colour_at(0, 1).
  for (LONG y = height - 1; y >= 0; --y) {
    for (LONG x = 0; x < width; ++x) {
      const DWORD c = colour_at(x, y);
      // Splits the 0x00RRGGBB value into red, green and blue bytes, the order that a GL_RGB
      // read-back gives.
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                 static_cast<std::uint8_t>(c)});
    }
  }
  return bytes;
}

TEST_F(TextureTables, SwapRgbTradesTheFirstAndThirdByteOfEachGroup) {
  // This buffer holds one group: bytes 0 and 2 swap, and the fourth byte lies outside the group
  // and stays as it is.
  std::uint8_t one[] = {1, 2, 3, 9};
  SWAPRGB(one, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(one, one + 4), (std::vector<std::uint8_t>{3, 2, 1, 9}));
  // Two groups of three swap independently: 1, 2, 3 becomes 3, 2, 1 and 4, 5, 6 becomes 6, 5, 4.
  std::uint8_t two[] = {1, 2, 3, 4, 5, 6};
  SWAPRGB(two, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(two, two + 6), (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4}));
  // A count of zero or below leaves the buffer as it was.
  for (std::int32_t size : {0, -1}) {
    std::uint8_t untouched[] = {1, 2, 3};
    SWAPRGB(untouched, size);
    EXPECT_EQ(untouched[0], 1);
  }
}

TEST_F(TextureTables, ABmpFourPixelsWideUploadsItsBottomRowFirstInRgbOrder) {
  // Four pixels of three bytes make a 12-byte row, which needs no fill bytes, so this test checks
  // row order and byte order apart from padding.
  TEXTURELOADID(rgb24(4, 2).c_str(), 5);
  ASSERT_NE(TEXTUREID2[5], 0u);
  EXPECT_EQ(bound_texture(), TEXTUREID2[5]);
  // Loading also binds the new texture and turns GL_TEXTURE_2D on.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(texture_level_int(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(texture_level_int(GL_TEXTURE_HEIGHT), 2);
  // The value 3 is a component count, the legacy way of asking for an RGB internal format.
  EXPECT_EQ(texture_level_int(GL_TEXTURE_INTERNAL_FORMAT), 3);
  EXPECT_EQ(texture_int(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(texture_int(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(texture_int(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(texture_int(GL_TEXTURE_WRAP_T), GL_REPEAT);
  // The loader leaves the unpack state at the defaults that SetUp put in place.
  EXPECT_EQ(get_int(GL_UNPACK_ALIGNMENT), 4);
  EXPECT_EQ(get_int(GL_UNPACK_ROW_LENGTH), 0);
  EXPECT_EQ(get_int(GL_UNPACK_SKIP_ROWS), 0);
  EXPECT_EQ(get_int(GL_UNPACK_SKIP_PIXELS), 0);
  const std::vector<std::uint8_t> pixels = bound_pixels(GL_RGB);
  EXPECT_EQ(pixels, expected_rgb(4, 2));
  // The first row uploaded is the picture's bottom row.
  EXPECT_EQ(pixels[0], static_cast<std::uint8_t>(colour_at(0, 1) >> 16));
}

TEST_F(TextureTables, RowsWithFillBytesAndOtherLayoutsUploadEveryPixel) {
  // Widths whose 24-bit rows carry 1 to 3 fill bytes.
  for (LONG width : {1, 2, 3, 5, 7}) {
    SCOPED_TRACE(width);
    // Rows of 3, 6, 9, 15 and 21 bytes get 1, 2, 3, 1 and 3 fill bytes to reach a multiple of
    // four. Each width must still come back as exactly three bytes per pixel per row.
    TEXTURELOADID(rgb24(width, 3).c_str(), 1);
    EXPECT_EQ(bound_pixels(GL_RGB), expected_rgb(width, 3));
  }
  // Other depths and a top-down file come out as the same bottom-up RGB rows.
  const LONG width = 3, height = 2;
  // This is the same 3 x 2 colour_at picture, with rows listed from the top.
  std::vector<std::vector<DWORD>> top_first(height);
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) top_first[static_cast<std::size_t>(y)].push_back(colour_at(x, y));
  }
  // A bottom-up file stores its last row first, so the 32-bit and indexed layouts take the rows
  // reversed.
  const std::vector<std::vector<DWORD>> bottom_first(top_first.rbegin(), top_first.rend());
  std::vector<BmpLayout> layouts;
  BmpLayout deep;
  deep.width = width;
  deep.height = height;
  deep.bits = 32;
  deep.pixels = pack_rows(bottom_first, 32);
  layouts.push_back(deep);
  BmpLayout top_down = deep;
  top_down.bits = 24;
  // A negative height marks a top-down file, whose pixels start at the top row.
  top_down.height = -height;
  top_down.pixels = pack_rows(top_first, 24);
  layouts.push_back(top_down);
  BmpLayout indexed = deep;
  indexed.bits = 8;
  std::vector<std::vector<DWORD>> indices;
  for (const auto& row : bottom_first) {
    indices.emplace_back();
    for (DWORD c : row) {
      // Each pixel gets its own palette entry, and its index is its position in storage order, so
      // index 0 belongs to the first stored pixel.
      indices.back().push_back(static_cast<DWORD>(indexed.colors.size()));
      // RGBQUAD holds blue, green, red, so the lowest byte of 0x00RRGGBB goes first.
      indexed.colors.push_back(RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0});
    }
  }
  // The count of palette entries tells the reader how many entries follow the header.
  indexed.colors_used = static_cast<DWORD>(indexed.colors.size());
  indexed.pixels = pack_rows(indices, 8);
  layouts.push_back(indexed);
  for (const BmpLayout& layout : layouts) {
    SCOPED_TRACE(::testing::Message() << layout.bits << " bits, height " << layout.height);
    // Every layout loads into slot 2, and each load replaces the slot's name. The result is
    // checked against the same bottom-up RGB bytes.
    TEXTURELOADID(bmp(bmp_file(layout)).c_str(), 2);
    std::vector<std::uint8_t> expected = expected_rgb(width, height);
    if (layout.bits == 8) {
      // The loader is asked for LR_LOADTRANSPARENT: the colour of the first
      // stored pixel's index becomes the window colour.
      const COLORREF window = GetSysColor(COLOR_WINDOW);
      // The first three expected bytes belong to the bottom row's first pixel, which is the one
      // LR_LOADTRANSPARENT recolours.
      expected[0] = GetRValue(window), expected[1] = GetGValue(window), expected[2] = GetBValue(window);
    }
    EXPECT_EQ(bound_pixels(GL_RGB), expected);
  }
}

TEST_F(TextureTables, AFileThatCannotBeLoadedLeavesTheSlotAsItWas) {
  // A missing file and a four-byte file that only begins like a BMP both fail. Neither may touch a
  // slot, whether it already holds a texture or holds none.
  TEXTURELOADID(rgb24(2, 2).c_str(), 7);
  const GLuint earlier = TEXTUREID2[7];
  ASSERT_NE(earlier, 0u);
  TEXTURELOADID((dir_.path() / "absent.bmp").c_str(), 7);
  TEXTURELOADID(bmp({'B', 'M', 0, 0}, "broken.bmp").c_str(), 7);
  EXPECT_EQ(TEXTUREID2[7], earlier);
  TEXTURELOADID((dir_.path() / "absent.bmp").c_str(), 8);
  EXPECT_EQ(TEXTUREID2[8], 0u);
  // No texture was made for either: the next name is the one after the first.
  GLuint next = 0;
  glGenTextures(1, &next);
  // This relies on the context handing out texture names in rising order, so a texture made by
  // either failed load would have taken earlier + 1.
  EXPECT_EQ(next, earlier + 1);
}

TEST_F(TextureTables, SelectingBindsTheSlotsTextureAndNeverLoadedSlotsBindZero) {
  TEXTURELOADID(rgb24(2, 2).c_str(), 3);
  // The BMP and TGA tables are separate, so slot 3 of each holds a texture of its own.
  TEXTURELOADTGAID(tga(24), 3);
  ASSERT_NE(TEXTUREID2[3], 0u);
  ASSERT_NE(TEXTURETGA2[3].TEXID, 0u);
  EXPECT_NE(TEXTUREID2[3], TEXTURETGA2[3].TEXID);
  // Slot 10 still holds the zero that SetUp put there, so selecting it binds no texture.
  TEXTURESELECTID(10);
  EXPECT_EQ(bound_texture(), 0u);
  TEXTURESELECTID(3);
  EXPECT_EQ(bound_texture(), TEXTUREID2[3]);
  TEXTURETGASELECTID(10);
  EXPECT_EQ(bound_texture(), 0u);
  TEXTURETGASELECTID(3);
  EXPECT_EQ(bound_texture(), TEXTURETGA2[3].TEXID);
  // Selecting does not turn texturing on.
  glDisable(GL_TEXTURE_2D);
  TEXTURESELECTID(3);
  TEXTURETGASELECTID(3);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Slots 0 and 500 are the first and last slots the BMP table accepts.
TEST_F(TextureTables, BmpSlotsRunFrom0To500) {
  const std::string file = rgb24(2, 2);
  TEXTURELOADID(file.c_str(), 0);
  TEXTURELOADID(file.c_str(), 500);
  EXPECT_NE(TEXTUREID2[0], 0u);
  EXPECT_NE(TEXTUREID2[500], 0u);
  // The message names the routine and its argument, not the table.
  EXPECT_EXIT(TEXTURELOADID(file.c_str(), 501), ::testing::ExitedWithCode(70),
              "^sorvel: range check error: TEXTURELOADID: slot 501 is outside 0\\.\\.500\n$");
  // Any slot outside the range, whether loading or selecting, ends the process with exit code 70
  // and a message on standard error.
  EXPECT_EXIT(TEXTURELOADID(file.c_str(), -1), ::testing::ExitedWithCode(70), "TEXTURELOADID: slot -1 is outside");
  EXPECT_EXIT(TEXTURESELECTID(501), ::testing::ExitedWithCode(70), "TEXTURESELECTID: slot 501 is outside");
}

// The TGA table is smaller, with slots 0 to 200, and it uses the same exit code and message form.
TEST_F(TextureTables, TgaSlotsRunFrom0To200AndAMissingFileIsSilentWhateverTheSlot) {
  const std::string file = tga(24);
  TEXTURELOADTGAID(file, 0);
  TEXTURELOADTGAID(file, 200);
  EXPECT_NE(TEXTURETGA2[0].TEXID, 0u);
  EXPECT_NE(TEXTURETGA2[200].TEXID, 0u);
  EXPECT_EXIT(TEXTURELOADTGAID(file, 201), ::testing::ExitedWithCode(70),
              "TEXTURELOADTGAID: slot 201 is outside 0\\.\\.200");
  EXPECT_EXIT(TEXTURELOADTGAID(file, -1), ::testing::ExitedWithCode(70), "TEXTURELOADTGAID: slot -1 is outside");
  EXPECT_EXIT(TEXTURETGASELECTID(201), ::testing::ExitedWithCode(70), "TEXTURETGASELECTID: slot 201 is outside");
  // A missing file, or a directory of that name, is checked first: nothing happens.
  for (const std::string& missing : {(dir_.path() / "absent.tga").string(), dir_.path().string()}) {
    // Slot 201 would end the process, so getting past this call shows that the file check comes
    // before the slot check. No box is shown either.
    TEXTURELOADTGAID(missing, 201);
    TEXTURELOADTGAID(missing, 5);
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(TEXTURETGA2[5].TEXID, 0u);
}

TEST_F(TextureTables, TgaImagesUploadWithTheirComponentCount) {
  for (std::uint8_t bpp : {std::uint8_t{24}, std::uint8_t{32}}) {
    SCOPED_TRACE(int{bpp});
    // LOADTGA alone decodes the same picture, so the expected bytes are what the reader itself
    // produced, whatever its pixel order.
    TGATEXTURE decoded{};
    ASSERT_TRUE(LOADTGA(decoded, tga(bpp)));
    const std::vector<std::uint8_t> expected(decoded.IMAGEDATA, decoded.IMAGEDATA + 6 * bpp / 8);
    // The reader's block is released with std::free, so it comes from the C heap.
    std::free(decoded.IMAGEDATA);

    TEXTURELOADTGAID(tga(bpp), 9);
    const TGATEXTURE& slot = TEXTURETGA2[9];
    ASSERT_NE(slot.TEXID, 0u);
    EXPECT_EQ(bound_texture(), slot.TEXID);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(slot.WIDTH, 3u);
    EXPECT_EQ(slot.HEIGHT, 2u);
    // The internal format reports bpp / 8 components: 3 for 24 bits and 4 for 32 bits.
    EXPECT_EQ(texture_level_int(GL_TEXTURE_INTERNAL_FORMAT), bpp / 8);
    EXPECT_EQ(texture_int(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texture_int(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texture_int(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texture_int(GL_TEXTURE_WRAP_T), GL_REPEAT);
    // The texture kept its pixels after the reader's block went; rows of
    // 9 bytes went up whole, and the unpack state is as it was.
    EXPECT_EQ(bound_pixels(bpp == 24 ? GL_RGB : GL_RGBA), expected);
    // A 24-bit row of three pixels is 9 bytes, not a multiple of four. Matching bytes together
    // with an alignment still at 4 show that the upload handled those rows without leaving a
    // changed unpack state.
    EXPECT_EQ(get_int(GL_UNPACK_ALIGNMENT), 4);
  }
}

TEST_F(TextureTables, AFailedTgaLoadKeepsTheSlotsEarlierTexture) {
  TEXTURELOADTGAID(tga(32), 4);
  const GLuint earlier = TEXTURETGA2[4].TEXID;
  ASSERT_NE(earlier, 0u);
  // The reader refuses this file with the wrong-type box, and it is loaded after a good load into
  // the same slot.
  const std::string grey = dir_.write("grey.tga", {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 7}).string();
  TEXTURELOADTGAID(grey, 4);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, texts::kTgaWrongType);
  // The failed load keeps the slot's name, and selecting the slot still binds its earlier texture.
  EXPECT_EQ(TEXTURETGA2[4].TEXID, earlier);
  TEXTURETGASELECTID(4);
  EXPECT_EQ(bound_texture(), earlier);
}

// Reloading a slot makes a new texture name, and the slot then refers only to the new one.
TEST_F(TextureTables, LoadingTwiceIntoASlotMakesASecondTexture) {
  const std::string file = tga(24);
  TEXTURELOADTGAID(file, 6);
  const GLuint first = TEXTURETGA2[6].TEXID;
  TEXTURELOADTGAID(file, 6);
  EXPECT_NE(TEXTURETGA2[6].TEXID, first);
  // glIsTexture on the old name shows it was not deleted when the slot moved on.
  EXPECT_TRUE(glIsTexture(first));
  EXPECT_TRUE(glIsTexture(TEXTURETGA2[6].TEXID));
  TEXTURELOADID(rgb24(2, 2).c_str(), 6);
  const GLuint bmp_first = TEXTUREID2[6];
  TEXTURELOADID(rgb24(2, 2).c_str(), 6);
  EXPECT_NE(TEXTUREID2[6], bmp_first);
  EXPECT_TRUE(glIsTexture(bmp_first));
}

}  // namespace
}  // namespace sorvel::testing
