// Long runs of the rock field, checked after every pass.
#include <gtest/gtest.h>

#include <velmora/runtime.h>

#include "field_fixture.h"
#include "rock_field.h"

namespace {

class FieldSoak : public RockField, public ::testing::WithParamInterface<unsigned> {};

// Mass, counts and census after every pass; every 1000th pass, also that
// the screen shows exactly the rocks of the table and each of them.
TEST_P(FieldSoak, MassCountsAndSpritesHoldOverManyPasses) {
  velmora::srand(GetParam());
  create_starting_rocks();
  long splits_or_merges = 0;
  for (long pass = 1; pass <= 30000; ++pass) {
    const int total_before = num_total;
    advance_rocks();
    check_collisions();
    splits_or_merges += num_total != total_before;
    const std::string faults = table_faults();
    ASSERT_EQ(faults, "") << "pass " << pass;
    if (pass % 1000 == 0) {
      ASSERT_EQ(screen_faults(true), "") << "pass " << pass;
    }
  }
  EXPECT_GT(splits_or_merges, 0);  // the rules did run
}

INSTANTIATE_TEST_SUITE_P(Seeds, FieldSoak, ::testing::Values(7u, 1u, 2024u, 60000u));

// The run the program makes with seed 7 for 5000 passes: after every pass,
// no pixel on the screen but those of the rocks where the table has them.
TEST_F(RockField, NoStalePixelAfterAnyPassOfTheSeedSevenRun) {
  velmora::srand(7);
  create_starting_rocks();
  for (int pass = 1; pass <= 5000; ++pass) {
    advance_rocks();
    check_collisions();
    ASSERT_EQ(screen_faults(false), "") << "pass " << pass;
  }
}

}  // namespace
