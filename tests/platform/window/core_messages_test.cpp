// The message queue on the headless display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

class CoreMessages : public ::testing::Test {
 protected:
  // Every test starts from a fresh desktop, its queue empty.
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
  }
};

TEST_F(CoreMessages, MouseMovesCoalesceToTheLatest) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Plain";
  RegisterClassA(&wc);
  const HWND hwnd = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // Five moves at x 0 to 4 on row 7 go in back to back, so the queue is expected to fold them into
  // a single move carrying the latest, x 4.
  for (int x = 0; x < 5; ++x) platform::testing::inject_input(MSG{hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), 7), 0, {}});
  platform::testing::inject_input(MSG{hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 7), 0, {}});
  // This move comes after the button press, so it is not merged with the earlier moves; the seven
  // injected messages should come out as three.
  platform::testing::inject_input(MSG{hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 7), 0, {}});
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_MOUSEMOVE);
  EXPECT_EQ(GET_X_LPARAM(m.lParam), 4);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_LBUTTONDOWN);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GET_X_LPARAM(m.lParam), 9);
  // With the three taken, the queue is empty.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(hwnd);
}

TEST_F(CoreMessages, QuitIsTakenOffLikeAnyMessage) {
  PostQuitMessage(3);
  MSG m;
  // PM_NOREMOVE leaves WM_QUIT queued, so the GetMessageA below still finds it.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  // GetMessageA returns false for WM_QUIT yet still removes it, and hands over the code given to
  // PostQuitMessage, 3, in wParam.
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(CoreMessages, TheObjectCountLogFollowsTheObjectsBehindHandles) {
  char path[] = "/tmp/sorvel-objects-XXXXXX";
  const int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  // Only the unique name is needed; the log is later opened by path.
  close(descriptor);
  // Reads the whole file and returns its final line, or an empty string when the file has no
  // lines.
  const auto last_line = [&path] {
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) last = line;
    return last;
  };
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(last_line(), "") << "nothing without the variable";

  // With the variable set, each PeekMessageA call is expected to leave the current live object
  // count as the log's last line. The region created next must show in that count, and its
  // deletion must show too.
  setenv("SORVEL_OBJECT_COUNT_LOG", path, 1);
  const HRGN region = CreateRectRgn(0, 0, 1, 1);
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(last_line(), std::to_string(platform::testing::live_objects()));
  DeleteObject(region);
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(last_line(), std::to_string(platform::testing::live_objects()));
  unsetenv("SORVEL_OBJECT_COUNT_LOG");
  std::remove(path);
}

}  // namespace
