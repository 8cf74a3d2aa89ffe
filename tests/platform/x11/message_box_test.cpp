// The message box as a real dialog on the display, answered from another
// thread through XTest keys and clicks, as a person at the screen would;
// run on a bare server and under a window manager.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) clash with names there.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <functional>
#include <thread>

#include "platform/win32.h"
#include "tests/support/x11_probe.h"

namespace {

using sorvel::testing::Probe;

constexpr int kMargin = 12;  // the dialog's layout: margins, 80 x 26 buttons at the bottom right
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

struct Seen {
  Window dialog = 0;
  std::string wm_name;
  bool dialog_type = false;
  Window transient_for = 0;
  bool text_drawn = false;
  bool icon_drawn = false;
  // Under a window manager: its caption alone, modal, off the taskbar, and
  // centred on the screen.
  bool managed = false;
  bool client_is_window = false;
  bool modal = false;
  bool skip_taskbar = false;
  POINT frame_middle{};
  POINT screen_middle{};
};

// From its own connection and thread: waits for the box titled `caption`,
// notes what the server shows of it, then answers it with `answer`.
void answer_box(const std::string& caption, const std::function<void(Probe&, Window client)>& answer, Seen* seen) {
  Probe probe;
  seen->dialog = probe.wait_for_top_level(caption, false);
  if (seen->dialog == 0) return;
  seen->wm_name = probe.bytes_property(seen->dialog, "WM_NAME").value_or("");
  seen->dialog_type = probe.long_property(seen->dialog, "_NET_WM_WINDOW_TYPE") ==
                      std::vector<long>{static_cast<long>(probe.atom("_NET_WM_WINDOW_TYPE_DIALOG"))};
  XGetTransientForHint(probe.display(), seen->dialog, &seen->transient_for);
  const auto inside = probe.viewable_children(seen->dialog);
  if (inside.size() != 1) return;
  const Window client = inside[0];
  seen->managed = !probe.manager_name().empty();
  if (seen->managed) {
    const auto outer = probe.geometry(seen->dialog);
    const auto area = probe.geometry(client);
    seen->client_is_window = area.x == 0 && area.y == 0 && area.width == outer.width && area.height == outer.height;
    seen->modal = probe.lists(seen->dialog, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    seen->skip_taskbar = probe.lists(seen->dialog, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
    const auto frame = probe.geometry(probe.frame_of(seen->dialog));
    seen->frame_middle = {frame.x + frame.width / 2, frame.y + frame.height / 2};
    seen->screen_middle = {probe.screen().width / 2, probe.screen().height / 2};
  }
  sorvel::testing::eventually([&] {
    seen->icon_drawn = probe.first_inked_row(client, kMargin, kMargin, 32, 32) >= 0;
    seen->text_drawn = probe.first_inked_row(client, kMargin + 32 + kMargin, kMargin, 100, 32) >= 0;
    return seen->text_drawn && seen->icon_drawn;
  });
  // Keys go to the window with the keyboard; a manager hands it over in its own time.
  probe.wait_for_focus(seen->dialog);
  answer(probe, client);
}

// What a window manager shows of a box, where one runs.
void expect_managed_box(const Seen& seen) {
  if (!seen.managed) return;
  EXPECT_TRUE(seen.client_is_window) << "the manager's caption alone";
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.skip_taskbar);
  EXPECT_NEAR(seen.frame_middle.x, seen.screen_middle.x, 4) << "centred";
  EXPECT_NEAR(seen.frame_middle.y, seen.screen_middle.y, 4);
}

int run_box(HWND owner, const char* text, const char* caption, UINT type,
            const std::function<void(Probe&, Window)>& answer, Seen* seen) {
  std::thread helper(answer_box, std::string(caption), answer, seen);
  const int result = MessageBoxA(owner, text, caption, type);
  helper.join();
  return result;
}

std::function<void(Probe&, Window)> keys(std::vector<KeySym> sequence) {
  return [sequence](Probe& probe, Window) {
    for (KeySym key : sequence) probe.tap(key);
  };
}

// Clicks the middle of the last (rightmost) button.
void click_last_button(Probe& probe, Window client) {
  const auto area = probe.geometry(client);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(probe.display(), client, probe.root(), area.width - kMargin - kButtonWidth / 2,
                        area.height - kMargin - kButtonHeight / 2, &x, &y, &child);
  probe.move_pointer(x, y);
  probe.click(1);
}

TEST(X11MessageBox, QuestionIsADialogShowingTextAndIconAnsweredByKeys) {
  struct Case {
    std::vector<KeySym> keys;
    int answer;
  };
  const Case cases[] = {{{XK_n}, IDNO},
                        {{XK_y}, IDYES},
                        {{XK_Return}, IDYES},
                        {{XK_Tab, XK_Return}, IDNO},
                        {{XK_Tab, XK_Tab, XK_space}, IDYES}};
  for (const Case& c : cases) {
    Seen seen;
    const int answer =
        run_box(nullptr, "Settare lo schermo intero?  ", "Video!", MB_YESNO | MB_ICONQUESTION, keys(c.keys), &seen);
    ASSERT_NE(seen.dialog, 0u) << "no dialog titled Video! appeared";
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(seen.wm_name, "Video!");
    EXPECT_TRUE(seen.dialog_type);
    EXPECT_EQ(seen.transient_for, 0u) << "the box has no owner";
    EXPECT_TRUE(seen.text_drawn);
    EXPECT_TRUE(seen.icon_drawn);
    expect_managed_box(seen);
  }
}

TEST(X11MessageBox, ClickOnAButtonAnswersAndAnOwnedBoxIsTransientForItsOwner) {
  const HWND owner = CreateWindowExA(0, sorvel::testing::logging_class(), "owner", 0x96CA0000, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Probe probe;
  const Window owner_window = probe.wait_for_top_level("owner");
  ASSERT_NE(owner_window, 0u);
  Seen seen;
  EXPECT_EQ(run_box(owner, "Vuoi?", "Domanda", MB_YESNO | MB_ICONQUESTION, click_last_button, &seen), IDNO);
  EXPECT_EQ(seen.transient_for, owner_window);
  expect_managed_box(seen);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again after the box";

  Seen error_box;
  EXPECT_EQ(run_box(nullptr, "la rispettiva applicazione non \xE8 stata inizilizata!", "Error", MB_OK,
                    click_last_button, &error_box),
            IDOK);
  EXPECT_TRUE(error_box.text_drawn);
  DestroyWindow(owner);
}

}  // namespace
