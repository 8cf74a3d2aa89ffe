// The silent failures of a real program, run twice: without SORVEL_DEBUG it
// prints nothing but the range error that ends it; with it, one line per
// failure naming the call, the file and the reason. Neither run shows a box.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/eventually.h"
#include "tests/support/test_files.h"

namespace {

// Holds the result of one run of the program: its exit status, what it wrote to stdout and stderr,
// and whether any message box was logged.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  bool boxes = false;
};

// Reads the whole file. A missing file gives an empty string, because the failed stream yields
// nothing.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program in `folder` with `debug` as SORVEL_DEBUG (none when
// null), under the suite's deadline.
Outcome run(const std::filesystem::path& folder, const char* debug) {
  // The deadline is truncated to whole seconds; for example, 2.5 s becomes 2.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sorvel::testing::kPatience).count();
  // env -u removes any SORVEL_DEBUG inherited from the test's environment, so the unset case
  // really is unset. Message boxes are logged to boxes.log in the folder.
  std::string command = "cd '" + folder.string() + "' && exec timeout " + std::to_string(seconds) +
                        " env -u SORVEL_DEBUG SORVEL_MESSAGE_BOX_LOG=boxes.log ";
  if (debug != nullptr) command += std::string("SORVEL_DEBUG=") + debug + " ";
  command += "'" SORVEL_SILENT_FAILURES "' >out.txt 2>err.txt";
  const int result = std::system(command.c_str());
  Outcome ran;
  // The status is -1 when the shell did not exit normally, for instance when it was killed by a
  // signal.
  ran.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  ran.out = contents(folder / "out.txt");
  ran.err = contents(folder / "err.txt");
  ran.boxes = std::filesystem::exists(folder / "boxes.log") && !contents(folder / "boxes.log").empty();
  // Removing the log keeps a later run in the same folder from seeing this run's boxes.
  std::filesystem::remove(folder / "boxes.log");
  return ran;
}

class SilentFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bitmap is copied in so that the first TEXTURELOADID fails only for want of a GL context,
    // not for a missing file.
    std::filesystem::copy_file(std::filesystem::path(SORVEL_DEMO_FOLDER) / "stoneblocks.bmp",
                               folder_.path() / "stoneblocks.bmp");
  }
  sorvel::testing::TempDir folder_;
};

// This is what the program prints itself: GetLastError is 2 after the failed load, and every slot
// whose load failed holds 0.
constexpr const char* kSeen = "error 2; BMP slots 1 and 5 hold 0 and 0; TGA slot 5 holds 0\n";
constexpr const char* kRangeError = "sorvel: range check error: TEXTURELOADID: slot 600 is outside 0..500\n";

TEST_F(SilentFailures, WithoutTheVariableOnlyTheRangeErrorIsPrinted) {
  // Unset, empty and "0" must all count as off.
  for (const char* off : {static_cast<const char*>(nullptr), "", "0"}) {
    const Outcome ran = run(folder_.path(), off);
    EXPECT_EQ(ran.status, 70) << (off ? off : "unset");
    EXPECT_EQ(ran.out, kSeen);
    EXPECT_EQ(ran.err, kRangeError);
    EXPECT_FALSE(ran.boxes);
  }
}

TEST_F(SilentFailures, WithTheVariableEachFailureHasItsLine) {
  // With "1", each failure gets its own stderr line, in the order the program causes them, ending
  // with the same range error.
  const Outcome ran = run(folder_.path(), "1");
  EXPECT_EQ(ran.status, 70);
  EXPECT_EQ(ran.out, kSeen) << "the library's behaviour is the same";
  EXPECT_EQ(ran.err,
            "sorvel: TEXTURELOADID: \"stoneblocks.bmp\": no GL context is current (call CREATEOGLWINDOW first): "
            "no texture made\n"
            "sorvel: CREATEOGLWINDOW: cursor file \"missing.cur\": file not found (error 2)\n"
            "sorvel: SETGLLIGHT: light 0 is not GL_LIGHT0..GL_LIGHT7 (16384..16391): no light is set\n"
            "sorvel: TEXTURELOADID: \"nope.bmp\": file not found (error 2)\n"
            "sorvel: TEXTURELOADTGAID: \"nope.tga\": file not found\n" +
                std::string(kRangeError))
      << "the second load of nope.bmp repeats no line";
  EXPECT_FALSE(ran.boxes);
}

}  // namespace
