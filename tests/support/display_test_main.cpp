// The entry of the tests that need a display: the layer shows its windows
// on the X server the test runs on (tests/support/with_xvfb.sh).
#include <gtest/gtest.h>

#include "platform/display.h"

int main(int argc, char** argv) {
  platform::use_x11_display();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
