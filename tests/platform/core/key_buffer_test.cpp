/*
 * Checks KeyBuffer as a queue of up to 16 keys that is read one byte at a time. An extended key
 * takes two reads, first 0 and then its code, so size() and empty() can disagree between them.
 */
#include "velmora/core/key_buffer.h"

#include <gtest/gtest.h>

namespace velmora::core {
namespace {

Key ascii(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
// A zero first field marks the key as extended; read() then delivers the code second.
Key extended(std::uint8_t code) { return Key{0, code}; }

TEST(KeyBuffer, StartsEmpty) {
  KeyBuffer keys;
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.size(), 0);
}

TEST(KeyBuffer, HoldsSixteenKeysAndDropsTheSeventeenth) {
  KeyBuffer keys;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(keys.push(ascii(static_cast<char>('a' + i)))) << i;
  EXPECT_FALSE(keys.push(ascii('!')));
  EXPECT_EQ(keys.size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(keys.read(), 'a' + i) << i;
  EXPECT_TRUE(keys.empty());
}

TEST(KeyBuffer, ExtendedKeyReadsAsZeroThenItsCode) {
  KeyBuffer keys;
  keys.push(extended(72));
  keys.push(ascii('q'));
  EXPECT_EQ(keys.read(), 0);
  EXPECT_FALSE(keys.empty());  // the code is still to come
  EXPECT_EQ(keys.read(), 72);
  EXPECT_EQ(keys.read(), 'q');
  EXPECT_TRUE(keys.empty());
}

// size() counts whole keys still queued, so it is 0 after the first read, while empty() stays
// false until the pending code is fetched.
TEST(KeyBuffer, ExtendedKeyAloneLeavesTheBufferWaitingForItsCode) {
  KeyBuffer keys;
  keys.push(extended(80));
  EXPECT_EQ(keys.read(), 0);
  EXPECT_EQ(keys.size(), 0);
  EXPECT_FALSE(keys.empty());
  EXPECT_EQ(keys.read(), 80);
  EXPECT_TRUE(keys.empty());
}

TEST(KeyBuffer, WrapsAroundItsStorage) {
  KeyBuffer keys;
  // Fifty keys pass through room for 16, so positions must wrap several times without upsetting
  // the order.
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(keys.push(ascii(static_cast<char>('0' + i))));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(keys.read(), '0' + i);
  }
  EXPECT_TRUE(keys.empty());
}

TEST(KeyBuffer, RoomAgainAfterAReadAndAfterClear) {
  KeyBuffer keys;
  for (int i = 0; i < 16; ++i) keys.push(ascii('x'));
  // One read frees one place: 'y' takes it and 'z' is refused.
  keys.read();
  EXPECT_TRUE(keys.push(ascii('y')));
  EXPECT_FALSE(keys.push(ascii('z')));
  keys.push(extended(1));
  keys.clear();
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(keys.push(ascii('k')));
  EXPECT_EQ(keys.read(), 'k');
}

TEST(KeyBuffer, ReadingAnEmptyBufferGivesZero) {
  KeyBuffer keys;
  EXPECT_EQ(keys.read(), 0);
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace velmora::core
