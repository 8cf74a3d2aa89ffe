// Global memory as the region builder uses it: movable blocks behind
// handles, locked to be reached, moved by GlobalReAlloc with their contents;
// fixed blocks named by their address.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

class GlobalMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::reset_desktop();
    platform::testing::use_headless_display();
  }
};

TEST_F(GlobalMemory, AMovableBlockIsReachedByLockingAndKeepsItsBytesWhenItMoves) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 32u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), block) << "the handle is not the address";
  for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << "zero-filled";
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<BYTE>(i * 7);
  EXPECT_EQ(GlobalLock(block), bytes) << "a second lock, the same address";
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_EQ(GlobalReAlloc(block, 1632, GMEM_MOVEABLE), nullptr) << "a locked block cannot move";
  EXPECT_FALSE(GlobalUnlock(block)) << "unlocked now";

  // Large sizes are kept apart from small ones: through one and back.
  for (SIZE_T size : {SIZE_T{1632}, SIZE_T{3232}, SIZE_T{9} << 20, SIZE_T{16}}) {
    ASSERT_EQ(GlobalReAlloc(block, size, GMEM_MOVEABLE), block) << "the handle stays";
    EXPECT_EQ(GlobalSize(block), size);
    const auto* moved = static_cast<const BYTE*>(GlobalLock(block));
    ASSERT_NE(moved, nullptr);
    for (SIZE_T i = 0; i < std::min<SIZE_T>(size, 32); ++i) EXPECT_EQ(moved[i], static_cast<BYTE>(i * 7)) << i;
    for (SIZE_T i = 32; i < size; ++i) ASSERT_EQ(moved[i], 0) << "grown bytes are zero: " << i;
    GlobalUnlock(block);
  }
  // Freed while locked, as the region builder frees its buffer.
  GlobalLock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is stale";
  EXPECT_EQ(GlobalFree(block), block) << "freeing twice fails";
}

TEST_F(GlobalMemory, AFixedBlockIsItsOwnAddressAndGrowsOnlyByMoving) {
  const HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  std::memcpy(block, "fixed!!", 8);
  EXPECT_EQ(GlobalReAlloc(block, 4, 0), block) << "shrinks in place";
  EXPECT_EQ(GlobalReAlloc(block, 64, 0), nullptr) << "cannot grow in place";
  const HGLOBAL moved = GlobalReAlloc(block, 64, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::memcmp(moved, "fixe", 4), 0);
  EXPECT_EQ(GlobalSize(moved), 64u);
  EXPECT_EQ(GlobalFree(moved), nullptr);
}

}  // namespace
