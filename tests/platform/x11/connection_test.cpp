// Connecting to the X server: a refusal right after another client closed
// is tried again; a display that never answers is given up on.
#include <gtest/gtest.h>

#include "platform/x11/x11_connection.h"

namespace {

using platform::x11::open_display_retrying;

Display* const kConnected = reinterpret_cast<Display*>(0x1000);  // never used as a connection

TEST(X11Connection, ABriefRefusalIsTriedAgain) {
  int attempts = 0;
  EXPECT_EQ(open_display_retrying([&] { return ++attempts < 4 ? nullptr : kConnected; }), kConnected);
  EXPECT_EQ(attempts, 4);
}

TEST(X11Connection, ADisplayThatNeverAnswersIsGivenUp) {
  int attempts = 0;
  EXPECT_EQ(open_display_retrying(
                [&] {
                  ++attempts;
                  return nullptr;
                },
                std::chrono::milliseconds(30)),
            nullptr);
  EXPECT_GT(attempts, 1);
}

TEST(X11Connection, NoDisplayNamedIsNoDisplayAtOnce) {
  const char* saved = std::getenv("DISPLAY");
  const std::string kept = saved != nullptr ? saved : "";
  unsetenv("DISPLAY");
  EXPECT_EQ(platform::x11::open_display(), nullptr);
  if (saved != nullptr) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
