#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <velmora/runtime.h>

#include "field_fixture.h"
#include "rock_field.h"

namespace {

using Velocity = std::pair<int, int>;
using Place = std::pair<int, int>;

Velocity velocity_of(Sprite* s) { return {s->Vx(), s->Vy()}; }
Place place_of(Sprite* s) { return {s->X(), s->Y()}; }

// The velocity a rule draws next, vy first and then vx, when the generator
// is seeded with seed; the generator is left seeded so for the rule.
Velocity next_random_velocity(unsigned seed) {
  velmora::srand(seed);
  const int vy = randv();
  const int vx = randv();
  velmora::srand(seed);
  return {vx, vy};
}

struct GivenRock {
  Rock_Size size;
  int x, y, vx, vy;
};

class CollisionRules : public RockField {
 protected:
  // A table of n entries: the given rocks, and small rocks at rest far
  // apart everywhere else.
  void build(int n, const std::map<int, GivenRock>& given) {
    // Entries are filled in ascending order because put raises num_total only when i equals it.
    // Filler rocks stand 80 pixels apart in two rows, at y 30 and y 450; entry 9, for example,
    // lies at (120, 450). From i = 16 on the places would repeat and the fillers would overlap.
    for (int i = 0; i < n; ++i) {
      const auto it = given.find(i);
      if (it != given.end()) {
        const GivenRock& r = it->second;
        put(i, r.size, r.x, r.y, r.vx, r.vy);
      } else {
        put(i, Size_Small, 40 + 80 * (i % 8), i < 8 ? 30 : 450, 0, 0);
      }
    }
  }
};

TEST_F(CollisionRules, TwoSmallRocksMerge) {
  build(9, {{3, {Size_Small, 300, 240, 2, 3}}, {7, {Size_Small, 308, 240, -1, 1}}});
  Sprite* merged = rocks[3].sprite;
  Sprite* last = rocks[8].sprite;
  const int small_before = num_small, medium_before = num_med;
  // Taken after build and right before the pass, so that the merge's draws are the first two after
  // the seeding.
  const Velocity fresh = next_random_velocity(41);

  check_collisions();

  // Nine entries less the one merged away. The rock from entry 8 now stands in entry 7, so the
  // table has no hole.
  EXPECT_EQ(num_total, 8);
  EXPECT_EQ(rocks[3].sprite, merged);
  EXPECT_EQ(rocks[3].size, Size_Medium);
  EXPECT_EQ(image_name(merged), "MED_Rock");
  EXPECT_EQ(place_of(merged), Place(300, 240));
  EXPECT_EQ(velocity_of(merged), fresh);
  EXPECT_EQ(rocks[7].sprite, last);  // the last entry fills the gap
  EXPECT_EQ(num_small, small_before - 2);
  EXPECT_EQ(num_med, medium_before + 1);
  EXPECT_EQ(rocks_destroyed, 1);
  EXPECT_EQ(screen_faults(true), "");  // the merged-away rock left nothing
}

TEST_F(CollisionRules, TwoMediumRocksMergeIntoABigOne) {
  // The rock that goes, entry 3, is itself the last entry here, so no other rock has to move into
  // its place.
  build(4, {{1, {Size_Medium, 300, 240, 2, 3}}, {3, {Size_Medium, 315, 250, -1, 1}}});
  const Velocity fresh = next_random_velocity(5);
  check_collisions();
  EXPECT_EQ(num_total, 3);
  EXPECT_EQ(rocks[1].size, Size_Big);
  EXPECT_EQ(image_name(rocks[1].sprite), "BIG_Rock");
  EXPECT_EQ(velocity_of(rocks[1].sprite), fresh);
  EXPECT_EQ(num_big, 1);
  EXPECT_EQ(num_med, 0);
  EXPECT_EQ(screen_faults(true), "");
}

// The three parts of a split leave one spot, each by its own velocity, for
// the same number of separation steps.
void expect_flying_apart(Place start, std::pair<Sprite*, Velocity> parts[3]) {
  // The step count is recovered from the first part's x travel: with vx 3 and an x of 312 after a
  // start at 300, dx is 12 and steps is 4. The other parts must then fit the same count. A
  // remainder in the division shows up as a wrong place for part 0, and a vx of 0 yields 0 steps,
  // which fails the check below.
  const int dx = parts[0].first->X() - start.first;
  const int steps = parts[0].second.first != 0 ? dx / parts[0].second.first : 0;
  EXPECT_GE(steps, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(velocity_of(parts[i].first), parts[i].second) << "part " << i;
    EXPECT_EQ(place_of(parts[i].first),
              Place(start.first + steps * parts[i].second.first,
                    start.second + steps * parts[i].second.second))
        << "part " << i;
  }
  EXPECT_EQ(parts[0].first->Touching(parts[1].first), 0);
  EXPECT_EQ(parts[0].first->Touching(parts[2].first), 0);
  EXPECT_EQ(parts[1].first->Touching(parts[2].first), 0);
}

// A split: the rock at `splits` breaks into two of the next size down, one of
// them a new last entry, and flies apart from the rock at `stays`.
struct SplitCase {
  const char* name;
  int entries;  // the table's length before
  int splits, stays;
  GivenRock splitting, staying;
  unsigned seed;
  Rock_Size part;  // the size of both parts
  const char* part_image;
  int big_after, medium_after;
};

const SplitCase split_cases[] = {
    {"TwoBigRocksSplitTheFirst", 3, 0, 1, {Size_Big, 300, 240, 1, 1}, {Size_Big, 330, 250, -1, 2}, 9,
     Size_Medium, "MED_Rock", 1, 2},
    // Found as the pair (2, 5), handled as collide(5, 2).
    {"BigRockSplitsAMediumOne", 7, 2, 5, {Size_Medium, 300, 240, 1, 1}, {Size_Big, 325, 245, -1, 2}, 17,
     Size_Small, "SMALL_Rock", 1, 0},
};

class SplitRules : public CollisionRules, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitRules, BreakTheRockIntoTwoThatFlyApartFromTheOther) {
  const SplitCase& c = GetParam();
  build(c.entries, {{c.splits, c.splitting}, {c.stays, c.staying}});
  Sprite* splitting = rocks[c.splits].sprite;
  Sprite* staying = rocks[c.stays].sprite;
  const auto [vx, vy] = next_random_velocity(c.seed);

  check_collisions();

  ASSERT_EQ(num_total, c.entries + 1);
  Sprite* added = rocks[c.entries].sprite;
  EXPECT_EQ(rocks[c.entries].size, c.part);
  EXPECT_EQ(rocks[c.splits].size, c.part);
  EXPECT_EQ(rocks[c.stays].size, Size_Big);
  EXPECT_EQ(image_name(splitting), c.part_image);
  EXPECT_EQ(image_name(staying), "BIG_Rock");
  EXPECT_EQ(image_name(added), c.part_image);
  EXPECT_EQ(num_big, c.big_after);
  EXPECT_EQ(num_med, c.medium_after);
  std::pair<Sprite*, Velocity> parts[3] = {
      {added, {vx, vy}}, {staying, {-vy, vx}}, {splitting, {-vx, -vy}}};
  expect_flying_apart({c.splitting.x, c.splitting.y}, parts);
  EXPECT_EQ(screen_faults(true), "");
}

INSTANTIATE_TEST_SUITE_P(Splits, SplitRules, ::testing::ValuesIn(split_cases),
                         [](const auto& param) { return std::string(param.param.name); });

struct BounceCase {
  Rock_Size larger;
  int larger_at;  // index of the larger rock; the small one is at 1 - larger_at
};

TEST_F(CollisionRules, SmallRockBouncesOffALargerOne) {
  for (const BounceCase c : {BounceCase{Size_Medium, 0}, BounceCase{Size_Big, 1}}) {
    remove_all_rocks();
    // The x distance used for contact with a small rock: the rocks start one pixel inside it, 14
    // apart for a medium rock and 24 for a big one. The two cases also swap the indices, so the
    // small rock is once the second and once the first of the pair.
    const int reach = c.larger == Size_Big ? 25 : 15;
    std::map<int, GivenRock> given{{c.larger_at, {c.larger, 300, 240, 2, -3}},
                                  {1 - c.larger_at, {Size_Small, 300 + reach - 1, 240, -3, 1}}};
    build(3, given);
    Sprite* larger = rocks[c.larger_at].sprite;
    Sprite* small = rocks[1 - c.larger_at].sprite;

    check_collisions();

    EXPECT_EQ(num_total, 3);
    EXPECT_EQ(place_of(larger), Place(300, 240));
    EXPECT_EQ(velocity_of(larger), Velocity(2, -3));
    // The small rock's velocity (-3, 1) is reversed and it takes one step with it, from 300 +
    // reach - 1 to 300 + reach + 2 and from 240 to 239. The larger rock neither moves nor changes
    // velocity. Two bounces after a fresh count stay short of the ninth, so no random velocity
    // comes in.
    EXPECT_EQ(velocity_of(small), Velocity(3, -1));
    // One step out: (reach + 2, -1) is clear, where it started was not.
    EXPECT_EQ(place_of(small), Place(300 + reach + 2, 239));
    EXPECT_EQ(screen_faults(true), "");
  }
}

TEST_F(CollisionRules, EveryNinthBounceOfTheRunIsRandom) {
  // The medium-small and the big-small bounces share one count.
  for (int bounce = 1; bounce <= 18; ++bounce) {
    // build needs num_total back at 0, while the bounce count must run on across the rounds.
    remove_all_rocks();
    // Odd bounces use the medium rock and even ones the big rock, so bounce 9 falls on a medium
    // and bounce 18 on a big one. With a count for each kind, the first random bounce would come
    // only at 17.
    const bool with_big = bounce % 2 == 0;
    build(2, {{0, {with_big ? Size_Big : Size_Medium, 300, 240, 1, 1}},
              {1, {Size_Small, with_big ? 320 : 310, 240, -2, 2}}});
    const Velocity fresh = next_random_velocity(100u + static_cast<unsigned>(bounce));
    check_collisions();
    const Velocity expected = bounce % 9 == 0 ? fresh : Velocity(2, -2);
    EXPECT_EQ(velocity_of(rocks[1].sprite), expected) << "bounce " << bounce;
    EXPECT_EQ(rocks[0].sprite->Touching(rocks[1].sprite), 0);
  }
}

TEST_F(CollisionRules, RocksOverlappingAcrossAnEdgeDoNotTouch) {
  // On a screen 640 wide these centres are 15 pixels apart across the edge but 625 apart in plain
  // coordinates. Two big rocks in contact would split, so an unchanged table shows that the plain
  // distance counts.
  build(2, {{0, {Size_Big, 5, 240, 1, 1}}, {1, {Size_Big, 630, 240, -1, 1}}});
  check_collisions();
  EXPECT_EQ(num_total, 2);
  EXPECT_EQ(rocks[0].size, Size_Big);
  EXPECT_EQ(rocks[1].size, Size_Big);
  EXPECT_EQ(place_of(rocks[0].sprite), Place(5, 240));
  EXPECT_EQ(place_of(rocks[1].sprite), Place(630, 240));
  EXPECT_EQ(velocity_of(rocks[0].sprite), Velocity(1, 1));
}

TEST_F(CollisionRules, ScanHandlesOnePairAndStartsAgain) {
  // 0-1 and 2-3 touch: both merge; the merged rocks are far apart.
  build(5, {{0, {Size_Small, 100, 240, 1, 1}},
            {1, {Size_Small, 105, 240, 1, 1}},
            {2, {Size_Small, 500, 240, 1, 1}},
            {3, {Size_Small, 505, 240, 1, 1}}});
  Sprite* last = rocks[4].sprite;
  check_collisions();
  // The first merge leaves four entries: the merged rock, the former entry 4, and the pair still
  // at 2 and 3. The second merge removes entry 3, which leaves three.
  ASSERT_EQ(num_total, 3);
  EXPECT_EQ(rocks[0].size, Size_Medium);
  EXPECT_EQ(rocks[1].sprite, last);  // 4 moved into 1, then 3 (now the last) went
  EXPECT_EQ(rocks[2].size, Size_Medium);
  EXPECT_EQ(rocks_destroyed, 2);
  EXPECT_EQ(screen_faults(true), "");
}

}  // namespace
