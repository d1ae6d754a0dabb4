/*
 * Checks the random helpers, the starting table built from them, and the ways a run ends at once.
 * Tests that foresee random values seed the generator, take the values, seed it again with the
 * same number and let the code under test draw the same sequence. That works only while both sides
 * draw in the same order. The last test goes without the fixture and makes and deletes the display
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <velmora/runtime.h>
#include <velmora/testing.h>

#include "field_fixture.h"
#include "rock_field.h"
#include <common/startup.h>

namespace {

class FieldSetup : public RockField {};

TEST_F(FieldSetup, RandomHelpersFollowTheirFormulas) {
  velmora::srand(1234);
  std::vector<int> draws(3000);
  for (int& r : draws) r = velmora::rand();
  velmora::srand(1234);
  for (std::size_t i = 0; i < 1000; ++i) {
    // A draw of 0 gives 160 and one of 32767 gives 480; randy runs from 120 to 360 in the same
    // way.
    EXPECT_EQ(randx(), 160 + draws[i] * 320 / 32767);
  }
  for (std::size_t i = 1000; i < 2000; ++i) {
    EXPECT_EQ(randy(), 120 + draws[i] * 240 / 32767);
  }
  // randv draws again until the value is not 0.
  std::size_t next = 2000;
  // Draws from 17644 to 20164 give 7 - 7 = 0 and are skipped, about one in thirteen. The 500
  // values thus use up more than 500 draws, for which the last 1000 are kept.
  for (int i = 0; i < 500; ++i) {
    int expected = 0;
    while (expected == 0) expected = draws[next++] * 13 / 32767 - 7;
    EXPECT_EQ(randv(), expected);
  }
}

TEST_F(FieldSetup, RandomHelpersStayInTheirRanges) {
  velmora::srand(99);
  for (int i = 0; i < 20000; ++i) {
    const int x = randx(), y = randy(), v = randv();
    ASSERT_TRUE(x >= 160 && x <= 480) << x;
    ASSERT_TRUE(y >= 120 && y <= 360) << y;
    // The range is lopsided: a draw of 0 gives -7, while 6 comes only from 32767 itself.
    ASSERT_TRUE(v >= -7 && v <= 6 && v != 0) << v;
  }
}

TEST_F(FieldSetup, FourteenRocksInTheMiddleWithMovingVelocities) {
  for (unsigned seed : {0u, 1u, 7u, 4242u, 65535u}) {
    remove_all_rocks();
    velmora::srand(seed);
    create_starting_rocks();
    ASSERT_EQ(num_total, 14);
    EXPECT_EQ(num_big, 2);
    EXPECT_EQ(num_med, 4);
    EXPECT_EQ(num_small, 8);
    for (int i = 0; i < 14; ++i) {
      // Entries 0 and 1 are big, 2 to 5 medium and 6 to 13 small, which matches the counts of 2, 4
      // and 8.
      const Rock_Size expected = i < 2 ? Size_Big : i < 6 ? Size_Medium : Size_Small;
      EXPECT_EQ(rocks[i].size, expected) << i;
      EXPECT_EQ(image_name(rocks[i].sprite), i < 2 ? "BIG_Rock" : i < 6 ? "MED_Rock" : "SMALL_Rock");
      Sprite* rock = rocks[i].sprite;
      EXPECT_TRUE(rock->X() >= 160 && rock->X() <= 480) << rock->X();
      EXPECT_TRUE(rock->Y() >= 120 && rock->Y() <= 360) << rock->Y();
      EXPECT_NE(rock->Vx(), 0);
      EXPECT_NE(rock->Vy(), 0);
    }
    EXPECT_EQ(table_faults(), "");
    EXPECT_EQ(screen_faults(true), "");
  }
}

TEST_F(FieldSetup, EachRockDrawsItsVelocityBeforeItsPlace) {
  velmora::srand(777);
  // randv may use several draws for one value, so the helpers themselves are called here, in the
  // order of the rule, to stay in step with it.
  const int vy = randv();
  const int vx = randv();
  const int y = randy();
  const int x = randx();
  velmora::srand(777);
  create_starting_rocks();
  Sprite* first = rocks[0].sprite;
  EXPECT_EQ(first->X(), x);
  EXPECT_EQ(first->Y(), y);
  EXPECT_EQ(first->Vx(), vx);
  EXPECT_EQ(first->Vy(), vy);
}

TEST_F(FieldSetup, KeyWaitingAfterSetUpEndsBeforeTheFirstPass) {
  velmora::srand(3);
  create_starting_rocks();
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < 14; ++i) places.push_back({rocks[i].sprite->X(), rocks[i].sprite->Y()});
  // The key is pressed only after the rocks exist. Unchanged places show that no pass ran, and the
  // key still waiting shows that the loop tests for a key without reading it.
  velmora::testing::press_key('q');
  run_rock_field();
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(places[i], std::make_pair(rocks[i].sprite->X(), rocks[i].sprite->Y()));
  }
  EXPECT_EQ(velmora::testing::keys_waiting(), 1);
}

// The program's steps in-process with a frame limit of 0: the title frame,
// then the first key test ends the run before any pass, and the key that
// ended it is still waiting after the display is gone.
TEST(RockfieldRun, EndsOnTheFrameLimitWithTheKeyStillWaiting) {
  velmora::testing::Options options;
  options.frames = 0;
  velmora::testing::reset(options);
  disp = new Wrap_Raster_Display(nullptr, 0, 0);
  ShowTitleScreen();
  EXPECT_EQ(velmora::testing::frames_shown(), 1);
  velmora::srand(static_cast<std::uint16_t>(velmora::time(nullptr)));
  // The shapes may already exist from an earlier test in the same process.
  if (Bigs == nullptr) create_rock_shapes();
  rocks_created = rocks_destroyed = 0;
  create_starting_rocks();
  run_rock_field();
  EXPECT_EQ(num_total, 14);
  remove_all_rocks();  // the program leaves them; a test must not leak them
  delete disp;
  disp = nullptr;
  EXPECT_FALSE(velmora::testing::graphics_open());
  EXPECT_EQ(velmora::testing::keys_waiting(), 1);
  EXPECT_EQ(velmora::testing::frames_shown(), 2);  // the title, then the fourteen rocks
}

}  // namespace
