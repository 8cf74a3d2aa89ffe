// Creating and ending the library's window on the headless display: the
// stored settings, the two window styles, and each fatal error box with its
// exact text, caption and exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/testing.h"
#include "sorvel/sorvel.h"
#include "sorvel/window/window_internal.h"
#include "sorvel/window/window_texts.h"
#include "tests/sorvel/window/input_state.h"

namespace {

// In a death test's child: accepts exactly one expected box and lets the
// library end the process; any other box ends it with status 3.
void expect_fatal_box(const char* text) {
  // Static so that the lambda without captures can read it. Each call replaces the expected text.
  static std::string expected;
  expected = text;
  platform::testing::set_message_box_handler([](const platform::testing::MessageBoxCall& box) {
    // Any other text, a caption other than "Error", a type other than MB_OK or a box with an owner
    // exits with status 3. That fails the death test's expected exit code of 0.
    if (box.text != expected || box.caption != "Error" || box.type != MB_OK || box.owner != nullptr) {
      std::fprintf(stderr, "unexpected box: [%s] %s (type %u)\n", box.caption.c_str(), box.text.c_str(), box.type);
      _exit(3);
    }
    std::fprintf(stderr, "fatal box shown\n");
    // Answering IDOK lets the library go on to end the process itself. The death tests then look
    // for code 0 and this line on stderr.
    return IDOK;
  });
}

// The class is registered once per process and never undone by the
// library; tests that register start from a clean slate.
bool register_afresh() {
  // The class is unregistered first. If it was not registered, the failure of that call is
  // ignored.
  UnregisterClassA(sorvel::texts::kWindowClass, GetModuleHandleA(nullptr));
  return WINDOWREGISTER();
}

class WindowLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style runs a fresh copy of the test binary for each death test, so the child
    // starts from this setup again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::testing::use_headless_display();
    sorvel::testing::reset_input_state();
  }
};

TEST_F(WindowLifecycle, SettingsBeforeAnyWindowAreStoredAndMakeNoList) {
  const char* cursor_file = "";
  const char* icon_file = "icon.cur";
  // These are passed as named pointers, so that the pointer comparisons below can check the
  // library keeps them as given.
  OGLWINDOWSETTING(ARROW, cursor_file, FILEICON, icon_file);
  EXPECT_EQ(SETTYPECURSOR, ARROW);
  EXPECT_EQ(SETTYPEICON, FILEICON);
  EXPECT_EQ(CURSORFILE, cursor_file) << "kept by pointer";
  EXPECT_EQ(ICONFILE, icon_file);
  EXPECT_TRUE(FOGONOFF);
  EXPECT_EQ(OBJNULL, 0u) << "no GL context exists yet";
}

// With MOUSEFREE set, OGLWINDOWSETTING places the cursor at WIDTH/2, HEIGHT/2 using integer
// halves: 801/2 = 400 and 601/2 = 300. It also sets START.
TEST_F(WindowLifecycle, MouseLookSettingsStampTheStartAndPlaceTheCursor) {
  MOUSEFREE = true;
  WIDTH = 801;
  HEIGHT = 601;
  SetCursorPos(7, 7);
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 400);
  EXPECT_EQ(cursor.y, 300);
  EXPECT_NE(START, 0u);
}

TEST_F(WindowLifecycle, WindowedAndFullScreenWindowsHaveTheirSizesAndFrames) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  ASSERT_TRUE(register_afresh());
  struct Case {
    bool full_screen;
    RECT outer;
    RECT client;
  };
  // Windowed, the outer size is the requested 800x600 and the client area is 6 and 22 pixels
  // smaller. Full screen, the outer size becomes the headless display's 1024x768 with 2 pixels
  // fewer each way. WIDTH and HEIGHT follow the outer size.
  for (const Case& c : {Case{false, {0, 0, 800, 600}, {0, 0, 794, 578}}, Case{true, {0, 0, 1024, 768}, {0, 0, 1022, 766}}}) {
    FULLSCREEN = c.full_screen;
    WIDTH = 800;
    HEIGHT = 600;
    const HWND window = WINDOWCREATE("Gabbia creata con texture sprite");
    ASSERT_NE(window, nullptr);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_TRUE(EqualRect(&outer, &c.outer)) << "full screen " << c.full_screen;
    EXPECT_TRUE(EqualRect(&client, &c.client)) << "full screen " << c.full_screen;
    EXPECT_EQ(WIDTH, c.outer.right) << "WIDTH is the outer width, never the client's";
    EXPECT_EQ(HEIGHT, c.outer.bottom);
    EXPECT_TRUE(ACTIVE) << "set during creation";
    EXPECT_TRUE(IsWindowVisible(window));
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "the first paint is done and validated";
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    EXPECT_EQ(style, c.full_screen ? 0x96880000u : 0x96CA0000u);
    DestroyWindow(window);
    // Destroying the window clears ACTIVE again, so the next case starts with it false.
    EXPECT_FALSE(ACTIVE);
  }
}

TEST_F(WindowLifecycle, UnknownCursorAndIconKindsGiveNone) {
  // 99 and 0 match no cursor or icon kind, so the class gets neither, while its style and
  // procedure are unchanged.
  OGLWINDOWSETTING(99, "", 0, "");
  ASSERT_TRUE(register_afresh());
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "GLWindow", &info));
  EXPECT_EQ(info.hCursor, nullptr);
  EXPECT_EQ(info.hIcon, nullptr);
  EXPECT_EQ(info.style, CS_VREDRAW | CS_HREDRAW);
  EXPECT_EQ(info.lpfnWndProc, &GLWNDPROC);
}

TEST_F(WindowLifecycle, NoPixelFormatIsTheInitialisationBox) {
  // The headless display offers no pixel format. CREATEOGLWINDOW shows the context failure box,
  // and then the library ends the process with code 0.
  EXPECT_EXIT(
      {
        expect_fatal_box(sorvel::texts::kContextFailed);
        UnregisterClassA(sorvel::texts::kWindowClass, GetModuleHandleA(nullptr));
        OGLWINDOWSETTING(ARROW, "", GENERIC, "");
        CREATEOGLWINDOW("Gabbia creata con texture sprite", 800, 600, 32, false);
        std::fprintf(stderr, "returned\n");
      },
      ::testing::ExitedWithCode(0), "fatal box shown");
}

TEST_F(WindowLifecycle, SecondCreationIsTheRegistrationBox) {
  // The class is registered before CREATEOGLWINDOW runs, so its own registration meets a class
  // that already exists and shows the registration box.
  EXPECT_EXIT(
      {
        OGLWINDOWSETTING(ARROW, "", GENERIC, "");
        register_afresh();  // the first window's registration, which is never undone
        expect_fatal_box(sorvel::texts::kRegistrationFailed);
        CREATEOGLWINDOW("second", 800, 600, 32, false);
      },
      ::testing::ExitedWithCode(0), "fatal box shown");
}

TEST_F(WindowLifecycle, NoDisplayIsTheCreationBoxAfterTheMenuCallback) {
  // With no display, window creation fails, yet the menu callback still runs, with a null HWINDOW.
  // The pattern requires its line to come before the creation box.
  EXPECT_EXIT(
      {
        platform::testing::use_no_display();
        SHOWMENUBAR = true;
        CREATEMENUBAR = [] { std::fprintf(stderr, "menu callback with window %p\n", static_cast<void*>(HWINDOW)); };
        expect_fatal_box(sorvel::texts::kCreationFailed);
        UnregisterClassA(sorvel::texts::kWindowClass, GetModuleHandleA(nullptr));
        OGLWINDOWSETTING(ARROW, "", GENERIC, "");
        CREATEOGLWINDOW("Gabbia creata con texture sprite", 800, 600, 32, false);
      },
      ::testing::ExitedWithCode(0), "menu callback with window \\(nil\\)(.|\n)*fatal box shown");
}

TEST_F(WindowLifecycle, TableIndicesOutsideTheirBoundsStopTheProgram) {
  // Each index or value outside its table's range ends the process with code 70 and a message
  // naming the bounds. STATUSITEM starts at 1, so 0 is outside; BITS is checked by WINDOWINIT.
  EXPECT_EXIT(SETKEY[501] = 1, ::testing::ExitedWithCode(70), "SETKEY index 501 is outside 0..500");
  EXPECT_EXIT(STATUSITEM[0] = 1, ::testing::ExitedWithCode(70), "STATUSITEM index 0 is outside 1..20");
  EXPECT_EXIT(
      {
        BITS = 256;
        WINDOWINIT(nullptr);
      },
      ::testing::ExitedWithCode(70), "CREATEOGLWINDOW: APPBITS 256 is outside 0\\.\\.255");
}

TEST_F(WindowLifecycle, DeleteAfterTheUserClosedTheWindowReturnsQuietly) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  register_afresh();
  FULLSCREEN = false;
  WIDTH = 800;
  HEIGHT = 600;
  HWINDOW = WINDOWCREATE("closing");
  DCWINDOW = GetDC(HWINDOW);
  // SC_CLOSE destroys the window and clears ACTIVE. DELETEOGLWINDOW then meets a dead HWINDOW and
  // its DC, and must return without a box.
  SendMessageA(HWINDOW, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(HWINDOW));
  EXPECT_FALSE(ACTIVE);
  DELETEOGLWINDOW();
  EXPECT_FALSE(IsWindow(HWINDOW));
}

}  // namespace
