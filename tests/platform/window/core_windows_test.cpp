// The window system's core on the headless display: classes, windows,
// geometry, properties and the default processing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// One message as the window procedure saw it. g_log holds these in arrival order, and SetUp
// empties it for each test.
struct Recorded {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
std::vector<Recorded> g_log;

// Records every message, then passes it to DefWindowProcA, so the default processing the tests
// rely on (closing, for one) still happens.
LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_log.push_back({message, wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class CoreWindows : public ::testing::Test {
 protected:
  // Every test starts from a fresh desktop.
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "Recorder";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Cleared after registration, so a test sees only the messages sent to the windows it makes.
    g_log.clear();
  }

  // True when the message arrived at least once since the log was last cleared; order and count
  // are ignored.
  static bool received(UINT message) {
    for (const Recorded& r : g_log) {
      if (r.message == message) return true;
    }
    return false;
  }
};

TEST_F(CoreWindows, CaptionedPopupHasFixedFrameAndClientOffset) {
  const HWND hwnd = CreateWindowExA(0, "Recorder", "title", 0x96CA0000, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  RECT outer, client;
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right, 800);
  EXPECT_EQ(outer.bottom, 600);
  // The frame takes 6 pixels across and 22 down. With the client origin at (3, 19), that is 3 on
  // the left, right and bottom and 19 above.
  EXPECT_EQ(client.right, 794);
  EXPECT_EQ(client.bottom, 578);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 19);
  char title[16];
  // The returned length excludes the terminating zero.
  EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 5);
  EXPECT_STREQ(title, "title");
  EXPECT_TRUE(received(WM_NCCREATE));
  EXPECT_TRUE(received(WM_CREATE));
  // Creation with this style is expected to leave the window shown and in front.
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  DestroyWindow(hwnd);
}

TEST_F(CoreWindows, AClassStaysWhileAnyWindowOfItLivesChildrenIncluded) {
  WNDCLASSA child_class{};
  child_class.lpfnWndProc = DefWindowProcA;
  child_class.lpszClassName = "Child";
  ASSERT_NE(RegisterClassA(&child_class), 0);
  const HWND parent = CreateWindowExA(0, "Recorder", "", 0x96CA0000, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND child = CreateWindowExA(0, "Child", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, parent, nullptr, nullptr,
                                     nullptr);
  ASSERT_NE(child, nullptr);
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExA(nullptr, "Child", &info)) << "a null instance finds the program's classes";
  EXPECT_EQ(info.lpfnWndProc, &DefWindowProcA);

  // A class cannot be unregistered while a window of it lives. The child keeps Child registered
  // with ERROR_CLASS_HAS_WINDOWS, and the class goes once the child is destroyed.
  EXPECT_FALSE(UnregisterClassA("Child", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(child);
  EXPECT_TRUE(UnregisterClassA("Child", nullptr));
  EXPECT_FALSE(GetClassInfoExA(nullptr, "Child", &info));
  EXPECT_FALSE(UnregisterClassA("Recorder", nullptr)) << "the parent still lives";
  DestroyWindow(parent);
}

TEST_F(CoreWindows, DestroyMakesHandleStaleAndSecondDestroyFails) {
  const HWND hwnd = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Cleared again, so received below sees only what destruction sends.
  g_log.clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_TRUE(received(WM_DESTROY));
  EXPECT_TRUE(received(WM_NCDESTROY));
  // After destruction the handle is stale: queries on it fail, and a second DestroyWindow reports
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  RECT rect;
  EXPECT_FALSE(GetWindowRect(hwnd, &rect));
}

TEST_F(CoreWindows, PropertiesKeepPointerSizedValuesLosslessly) {
  const HWND hwnd = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // A value with bits set above the low 32, to show that none of them are lost.
  const auto big = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0xFEDCBA9876543210ULL));
  EXPECT_TRUE(SetPropA(hwnd, "HOVERMODEBYTE", big));
  // Property names match without regard to case.
  EXPECT_EQ(GetPropA(hwnd, "hovermodebyte"), big);
  EXPECT_EQ(GetPropA(hwnd, "missing"), nullptr);
  // RemovePropA hands back the stored value and drops the entry, so a later lookup gives null.
  EXPECT_EQ(RemovePropA(hwnd, "HOVERMODEBYTE"), big);
  EXPECT_EQ(GetPropA(hwnd, "HOVERMODEBYTE"), nullptr);
  DestroyWindow(hwnd);
}

TEST_F(CoreWindows, CloseDestroysThroughDefaultProcessing) {
  const HWND hwnd = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
  // SC_CLOSE reaches DefWindowProcA, which sends WM_CLOSE; its default handling destroys the
  // window, so the handle is already gone when SendMessageA returns.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(received(WM_CLOSE));
}
TEST_F(CoreWindows, AFreshDesktopHoldsNothingAndMakesItsSharedObjectsAgain) {
  const HWND hwnd = CreateWindowExA(0, "Recorder", "", 0x96CA0000, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_NE(GetStockObject(WHITE_BRUSH), nullptr);
  // With a window made and a stock brush taken, the live object count must be nonzero before the
  // reset.
  ASSERT_NE(platform::testing::live_objects(), 0u);

  // A reset followed by choosing the headless display again, as SetUp does, empties the desktop:
  // no live objects, no program classes, and the old handle is stale.
  platform::testing::reset_desktop();
  platform::testing::use_headless_display();
  EXPECT_EQ(platform::testing::live_objects(), 0u);
  EXPECT_FALSE(IsWindow(hwnd));
  WNDCLASSEXA info{};
  EXPECT_FALSE(GetClassInfoExA(nullptr, "Recorder", &info)) << "the program's classes went too";
  EXPECT_TRUE(GetClassInfoExA(nullptr, "#32770", &info)) << "the built-in classes come again";
  // Stock objects are made again on demand after a reset, still as a brush.
  const HGDIOBJ again = GetStockObject(WHITE_BRUSH);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(GetObjectType(again), static_cast<DWORD>(OBJ_BRUSH));
}

}  // namespace
