// LoadCursorFromFileA and LoadImageA on real files, on the headless display:
// a handle for a good static or animated file, null and a reason for a
// missing or malformed one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/desktop.h"
#include "platform/core/window/windowing.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/cursor_writer.h"
#include "tests/support/test_files.h"

namespace {

namespace writer = sorvel::testing;

class LoadCursorFile : public ::testing::Test {
 protected:
  // Chosen once for the whole suite; each test gets its own fixture, so it also gets its own
  // TempDir.
  static void SetUpTestSuite() { platform::testing::use_headless_display(); }

  // Writes the bytes as a file of that name in the test's folder and returns the file's path.
  std::string write(std::string_view name, const writer::Bytes& bytes) { return dir_.write(name, bytes).string(); }

  sorvel::testing::TempDir dir_;
};

// A cursor file with a 16- and a 32-pixel image, each one colour.
writer::Bytes two_size_cursor() {
  // Builds one image of side by side pixels with the given colour in its palette. The entry's last
  // two numbers are the hotspot that the first test reads back as (3, 5).
  auto entry = [](int side, std::uint32_t colour) {
    const std::size_t n = static_cast<std::size_t>(side * side);
    const writer::DibPicture p{
        side, side, 1, {colour, 0}, std::vector<std::uint32_t>(n, 0), std::vector<bool>(n, false)};
    return writer::DirectoryEntry{writer::dib_bytes(p), side, side, 3, 5};
  };
  return writer::icon_directory(writer::kCursorFile, {entry(16, 0x0000FF), entry(32, 0x00FF00)});
}

TEST_F(LoadCursorFile, AStaticFileGivesACursorAtTheDisplaysCursorSize) {
  const std::string path = write("two.cur", two_size_cursor());
  const HCURSOR cursor = LoadCursorFromFileA(path.c_str());
  ASSERT_NE(cursor, nullptr);
  const platform::CursorFrame* frame = platform::core::icon_frame(cursor);
  ASSERT_NE(frame, nullptr);
  // The first pixel is the 32-pixel image's colour 0x00FF00 made opaque, so the 32-pixel image is
  // the one matched to the display's cursor size.
  EXPECT_EQ(frame->width, GetSystemMetrics(SM_CXCURSOR));
  EXPECT_EQ(frame->pixels.at(0), 0xFF00FF00u);
  EXPECT_EQ(frame->hotspot_x, 3);
  EXPECT_EQ(frame->hotspot_y, 5);
  // The cursor must also have a handle on the display's side.
  EXPECT_NE(platform::core::native_cursor(cursor), 0u);
  EXPECT_TRUE(DestroyCursor(cursor));

  // The image loader reads cursor files as cursors and as icons.
  for (UINT type : {IMAGE_CURSOR, IMAGE_ICON}) {
    const HANDLE image = LoadImageA(nullptr, path.c_str(), type, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(image, nullptr) << type;
    // Handles from LoadImageA are freed with DestroyCursor whichever type was asked for.
    DestroyCursor(static_cast<HCURSOR>(image));
  }
}

TEST_F(LoadCursorFile, AnAnimatedFileGivesACursorOfAllItsSteps) {
  const writer::Bytes frame = two_size_cursor();
  // Two copies of the cursor serve as frames, and a sequence 0, 1, 0 plays them in three steps.
  const std::string path =
      write("spin.ani", writer::acon_file({writer::anih_chunk(2, 3, 6), writer::u32_chunk("seq ", {0, 1, 0}),
                                           writer::riff_list("fram", {writer::riff_chunk("icon", frame),
                                                                      writer::riff_chunk("icon", frame)})}));
  const HCURSOR cursor = LoadCursorFromFileA(path.c_str());
  ASSERT_NE(cursor, nullptr);
  // The first frame's delay is reported in milliseconds.
  EXPECT_EQ(platform::core::icon_frame(cursor)->delay_ms, 100u);
  EXPECT_TRUE(DestroyCursor(cursor));
}

TEST_F(LoadCursorFile, MissingAndMalformedFilesGiveNull) {
  writer::Bytes truncated = two_size_cursor();
  // One byte short, so the data of the last image is incomplete.
  truncated.resize(truncated.size() - 1);
  // A pipe nobody writes to is refused at once, not waited on.
  const std::string pipe = (dir_.path() / "pipe.cur").string();
  // A FIFO with no writer would block a plain open for reading; this case expects
  // ERROR_FILE_NOT_FOUND instead of a hang.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string path;
    DWORD error;
  } cases[] = {
      {"missing file", (dir_.path() / "absent.cur").string(), ERROR_FILE_NOT_FOUND},
      {"a folder", dir_.path().string(), ERROR_FILE_NOT_FOUND},
      {"a pipe", pipe, ERROR_FILE_NOT_FOUND},
      {"empty file", write("empty.cur", {}), ERROR_INVALID_DATA},
      {"truncated file", write("cut.cur", truncated), ERROR_INVALID_DATA},
      {"a bitmap file", write("picture.cur", {'B', 'M', 0, 0, 0, 0}), ERROR_INVALID_DATA},
  };
  for (const auto& c : cases) {
    // Cleared first, so an error code left by an earlier case cannot pass the check.
    SetLastError(0);
    EXPECT_EQ(LoadCursorFromFileA(c.path.c_str()), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    // LoadImageA must fail on the same files; its error code is not checked.
    EXPECT_EQ(LoadImageA(nullptr, c.path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE), nullptr) << c.name;
  }
}

}  // namespace
