// The status bar control on the headless display: where it sits, its parts
// and texts as its messages set and report them, and the library's
// CREATESTATUSBAR over it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "sorvel/sorvel.h"
#include "sorvel/window/window_texts.h"

namespace {

// The library tests check the bar made by CREATESTATUSBAR against the literal 30482, so this value
// and that id must stay equal.
constexpr UINT kBarId = 30482;

// Holds the wParam of each WM_CONTEXTMENU the parent receives, in order. SetUp empties it after
// the bar is made, so only a test's own messages are counted.
std::vector<WPARAM> g_context_menu_sources;

// Records the message, then passes every message on to DefWindowProcA so creation, sizing and
// destruction of the parent still get their default handling.
LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CONTEXTMENU) g_context_menu_sources.push_back(wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Converts only the top-left corner of the screen rectangle into parent client coordinates and
// adds the width and height back on. For example, a bar 400 wide and 22 high whose top-left maps
// to (0, 278) gives {0, 278, 400, 300}.
RECT rect_in_parent(HWND child, HWND parent) {
  RECT r;
  GetWindowRect(child, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(parent, &corner);
  return {corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
}

// Asks for the length first, taking the LOWORD because the high word carries the drawing type. The
// buffer is one byte longer and is filled with 0x7F, so a missing terminator shows as 0x7F in the
// last byte. For example, "due" gives a length of 3 and a 4-byte buffer.
std::string part_text(HWND bar, WPARAM part) {
  const auto reply = static_cast<DWORD>(SendMessageA(bar, SB_GETTEXTLENGTHA, part, 0));
  std::string text(LOWORD(reply) + 1u, '\x7F');
  SendMessageA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text.data()));
  EXPECT_EQ(text.back(), '\0') << "the copy ends with its terminator";
  text.pop_back();
  return text;
}

// The first SB_GETPARTS call, with a count of 0, only returns the number of parts. The second call
// fills that many right edges.
std::vector<int> parts_of(HWND bar) {
  std::vector<int> edges(static_cast<std::size_t>(SendMessageA(bar, SB_GETPARTS, 0, 0)));
  SendMessageA(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  return edges;
}

bool set_parts(HWND bar, const std::vector<int>& edges) {
  return SendMessageA(bar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())) != FALSE;
}

// Starts the rectangle at -1 so that a call that fills nothing shows up in the compared values.
// The test that expects SB_GETRECT to fail sends it directly, so this EXPECT is not tripped.
RECT part_rect(HWND bar, WPARAM part) {
  RECT r{-1, -1, -1, -1};
  EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&r)));
  return r;
}

class StatusBar : public ::testing::Test {
 protected:
  // Once per suite, so it also runs again for LibraryStatusBar, which inherits it. The class-info
  // check keeps the second run from registering "StatusParent" twice in the same process.
  static void SetUpTestSuite() {
    platform::testing::use_headless_display();
    WNDCLASSA wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "StatusParent";
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExA(nullptr, wc.lpszClassName, &existing)) {
      ASSERT_NE(RegisterClassA(&wc), 0);
    }
  }

  void SetUp() override {
    // The exit test in LibraryStatusBar needs the threadsafe style. That style runs the death test
    // in a freshly started copy of the binary, which repeats this SetUp there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A frameless popup, so its client area is the full 400 by 300 that the placement checks below
    // compare against.
    parent = CreateWindowExA(0, "StatusParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    bar = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE), "Percorso file", parent, kBarId);
    ASSERT_NE(bar, nullptr);
    g_context_menu_sources.clear();
  }

  // Destroying the parent also destroys its child bar. In LibraryStatusBar, `bar` was already
  // destroyed in SetUp, so the check still holds there.
  void TearDown() override {
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(bar)) << "the bar goes with its parent";
  }

  HWND parent = nullptr;
  HWND bar = nullptr;
};

TEST_F(StatusBar, SitsAlongTheParentsBottomAndFollowsItsSize) {
  EXPECT_EQ(GetParent(bar), parent);
  EXPECT_EQ(GetDlgCtrlID(bar), static_cast<int>(kBarId));
  EXPECT_TRUE(IsWindowVisible(bar));
  // SB_GETBORDERS fills three ints: the horizontal border, the vertical border, and the gap
  // between parts. Only the vertical one, borders[1], is used below.
  int borders[3] = {-1, -1, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  const RECT placed = rect_in_parent(bar, parent);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.right, 400);
  EXPECT_EQ(placed.bottom, 300);
  // The headless display's text line is 16 pixels high.
  EXPECT_GT(placed.bottom - placed.top, 16 + 2 * borders[1]) << "a line of the status font and its borders";
  const int height = placed.bottom - placed.top;

  // A parent passes its size on, and the bar takes the new bottom and width.
  SetWindowPos(parent, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER);
  // parent_proc does not forward WM_SIZE, so the test sends it to the bar as a parent would. The
  // bar keeps the height measured before. For example, with a height of 22 the new top is 178.
  SendMessageA(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 200));
  const RECT moved = rect_in_parent(bar, parent);
  EXPECT_EQ(moved.top, 200 - height);
  EXPECT_EQ(moved.right, 500);
  EXPECT_EQ(moved.bottom, 200);
}

TEST_F(StatusBar, StartsWithOnePartAcrossHoldingTheCreationText) {
  // A right edge of -1 means the part runs to the bar's right border.
  EXPECT_EQ(parts_of(bar), std::vector<int>{-1});
  EXPECT_EQ(part_text(bar, 0), "Percorso file");
  // "Percorso file" has 13 characters, and its drawing type is 0.
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0), MAKELONG(13, 0)) << "length low, drawing type high";
  char title[32];
  EXPECT_EQ(GetWindowTextA(bar, title, sizeof title), 13);
  EXPECT_STREQ(title, "Percorso file");
  // A 5-byte buffer takes four characters and the terminator, and the returned count leaves out
  // the terminator.
  EXPECT_EQ(GetWindowTextA(bar, title, 5), 4) << "cut to the buffer";
  EXPECT_STREQ(title, "Perc");
  const RECT whole = part_rect(bar, 0);
  RECT client;
  GetClientRect(bar, &client);
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.right, client.right);
}

TEST_F(StatusBar, PartsSpanFromTheEdgeBeforeToTheirOwn) {
  struct Case {
    const char* name;
    std::vector<int> edges;
    std::vector<std::array<LONG, 2>> spans;  // left and right of each part
  };
  // Each edge is a part's right edge, and a part starts where the one before ends, held at no less
  // than that. For {200, 150, 300}, part 1 becomes 200 to 200 and part 2 becomes 200 to 300. In
  // the last case, the -1 takes part 0 to 400, so part 1 is 400 to 400.
  const Case cases[] = {
      {"three_parts_last_to_the_border", {100, 250, -1}, {{{0, 100}}, {{100, 250}}, {{250, 400}}}},
      {"edges_past_the_width_are_cut", {120, 900}, {{{0, 120}}, {{120, 400}}}},
      {"an_edge_left_of_the_one_before_is_empty", {200, 150, 300}, {{{0, 200}}, {{200, 200}}, {{200, 300}}}},
      {"after_a_part_to_the_border_nothing_is_left", {-1, 50}, {{{0, 400}}, {{400, 400}}}},
  };
  // The cases run one after another on the same bar, and each SB_SETPARTS replaces the layout left
  // by the case before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(set_parts(bar, c.edges));
    // Even -1, 900 and out-of-order edges come back unchanged. Only the rectangles are cut to the
    // bar.
    EXPECT_EQ(parts_of(bar), c.edges) << "edges are reported as they were given";
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      const RECT r = part_rect(bar, i);
      EXPECT_EQ(r.left, c.spans[i][0]) << "part " << i;
      EXPECT_EQ(r.right, c.spans[i][1]) << "part " << i;
      EXPECT_LT(r.top, r.bottom);
    }
    RECT unused;
    // An index equal to the part count is one past the last part.
    EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, c.edges.size(), reinterpret_cast<LPARAM>(&unused)));
  }
}

TEST_F(StatusBar, RefusedPartCountsChangeNothing) {
  ASSERT_TRUE(set_parts(bar, {100, -1}));
  // 256 parts is the most accepted, and the 257-part vector is refused.
  const std::vector<int> most(256, -1);
  std::vector<int> too_many = most;
  too_many.push_back(-1);
  EXPECT_FALSE(set_parts(bar, {})) << "a bar keeps at least one part";
  EXPECT_FALSE(set_parts(bar, too_many));
  // A count with no array is refused.
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 2, 0));
  // None of the three refused calls changed the parts or part 0's text.
  EXPECT_EQ(parts_of(bar), (std::vector<int>{100, -1}));
  EXPECT_EQ(part_text(bar, 0), "Percorso file");

  ASSERT_TRUE(set_parts(bar, most));
  EXPECT_EQ(parts_of(bar).size(), 256u);
  // SB_GETPARTS fills no more than asked, and reports the count.
  std::array<int, 3> edges{7, 7, 7};
  ASSERT_TRUE(set_parts(bar, {10, 20, 30}));
  // Only two of the three edges are copied, and the third slot keeps its 7. The reply is still the
  // full count of 3.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges.data())), 3);
  EXPECT_EQ(edges, (std::array<int, 3>{10, 20, 7}));
}

TEST_F(StatusBar, TextsGoToThePartInTheLowByteWithTheirDrawingType) {
  ASSERT_TRUE(set_parts(bar, {100, 200, -1}));
  // The low byte of wParam is the part index, and the drawing flag is ORed above it.
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("due")));
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("perch\xE8")));
  EXPECT_EQ(part_text(bar, 1), "due");
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 1, 0), MAKELONG(3, SBT_POPOUT));
  // "perch" plus one byte gives a length of 6.
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 2, 0), MAKELONG(6, SBT_NOBORDERS)) << "no buffer: only the answer";
  EXPECT_EQ(part_text(bar, 2), "perch\xE8") << "Windows-1252 bytes kept as they are";
  EXPECT_EQ(part_text(bar, 0), "Percorso file");

  EXPECT_TRUE(SetWindowTextA(bar, "primo")) << "the window text is part 0";
  EXPECT_EQ(part_text(bar, 0), "primo");
  // A null lParam clears the part's text.
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1, 0)) << "no text clears the part";
  EXPECT_EQ(part_text(bar, 1), "");

  // Part 3 does not exist when there are three parts, so the text is refused.
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("none")));
  // Refused with any lParam, and part 0 keeps "primo".
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 0 | SBT_OWNERDRAW, 1234)) << "owner drawing is not offered";
  EXPECT_EQ(part_text(bar, 0), "primo");
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 3, 0), 0);

  // Fewer parts drop the texts of the parts that went; new parts start empty.
  ASSERT_TRUE(set_parts(bar, {100}));
  // Shrinking to one part and then growing again keeps part 0's text, while part 2 comes back
  // empty.
  ASSERT_TRUE(set_parts(bar, {100, 200, -1}));
  EXPECT_EQ(part_text(bar, 0), "primo");
  EXPECT_EQ(part_text(bar, 2), "");
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0), 0);
}

TEST_F(StatusBar, ANewTextWaitsForThePaintThatUpdateWindowGives) {
  // Lets the paint pending from creation happen first, so the update region starts empty.
  UpdateWindow(bar);
  RECT pending;
  ASSERT_FALSE(GetUpdateRect(bar, &pending, FALSE));
  SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Percorso file"));
  EXPECT_FALSE(GetUpdateRect(bar, &pending, FALSE)) << "the same text asks for no paint";
  SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("altro"));
  EXPECT_TRUE(GetUpdateRect(bar, &pending, FALSE));
  UpdateWindow(bar);
  EXPECT_FALSE(GetUpdateRect(bar, &pending, FALSE));
}

TEST_F(StatusBar, ARightClickOnTheBarAsksItsParentForTheContextMenu) {
  // A right button release on the bar sends exactly one WM_CONTEXTMENU to the parent, with the
  // bar's handle as its wParam.
  SendMessageA(bar, WM_RBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(g_context_menu_sources, std::vector<WPARAM>{reinterpret_cast<WPARAM>(bar)});
}

TEST_F(StatusBar, NoParentNoBar) {
  EXPECT_EQ(CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE), "x", nullptr, kBarId), nullptr);
}

// The library's CREATESTATUSBAR on the same control.
class LibraryStatusBar : public StatusBar {
 protected:
  // Reuses the base parent but destroys its bar so that CREATESTATUSBAR makes its own. FILENAME is
  // filled with 'x' so the byte loop in the first test can tell that every byte after the text was
  // rewritten with zero.
  void SetUp() override {
    StatusBar::SetUp();
    DestroyWindow(bar);
    std::memset(FILENAME, 'x', sizeof FILENAME);
    STATUSITEM.fill(0);
    EDGES.fill(0);
    MAXSTATUSITEM = 0;
    AWND = nullptr;
  }
};

TEST_F(LibraryStatusBar, WithoutPartsTheInitialTextShowsAcrossTheBar) {
  const HWND made = CREATESTATUSBAR(parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, AWND);
  EXPECT_STREQ(FILENAME, sorvel::texts::kStatusText);
  // Checks every byte after the text, up to the end of the array, for zero.
  for (std::size_t i = std::strlen(FILENAME); i < sizeof FILENAME; ++i) ASSERT_EQ(FILENAME[i], '\0') << i;
  EXPECT_EQ(GetDlgCtrlID(made), 30482);
  EXPECT_EQ(GetWindowLongPtrA(made, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(parts_of(made), std::vector<int>{-1}) << "a count of 0 leaves the one part";
  EXPECT_EQ(part_text(made, 0), "Percorso file");
}

TEST_F(LibraryStatusBar, ThePartsAreTheCopiedEdges) {
  // STATUSITEM is read from index 1, and only entries 1 to MAXSTATUSITEM are copied into EDGES at
  // the same indices. The 999 at index 4 lies past the count of 3.
  STATUSITEM[1] = 150;
  STATUSITEM[2] = 300;
  STATUSITEM[3] = -1;
  STATUSITEM[4] = 999;
  MAXSTATUSITEM = 3;
  const HWND made = CREATESTATUSBAR(parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(parts_of(made), (std::vector<int>{150, 300, -1}));
  EXPECT_EQ(EDGES[3], -1);
  EXPECT_EQ(EDGES[4], 0) << "only the first MAXSTATUSITEM entries are copied";
}

TEST_F(LibraryStatusBar, WithoutAParentNothingIsMadeOrSent) {
  MAXSTATUSITEM = 21;  // never read: no bar, no parts
  EXPECT_EQ(CREATESTATUSBAR(nullptr), nullptr);
  // AWND stays null, but FILENAME is still set.
  EXPECT_EQ(AWND, nullptr);
  EXPECT_STREQ(FILENAME, sorvel::texts::kStatusText);
}

TEST_F(LibraryStatusBar, MoreThanTwentyPartsStopTheProgram) {
  // 21 is past the allowed 1 to 20, so the process exits with code 70. The message is a regular
  // expression, hence the escaped dots.
  MAXSTATUSITEM = 21;
  EXPECT_EXIT(CREATESTATUSBAR(parent), ::testing::ExitedWithCode(70),
              "CREATESTATUSBAR: STATUSITEM entry 21 is outside 1\\.\\.20");
}

}  // namespace
