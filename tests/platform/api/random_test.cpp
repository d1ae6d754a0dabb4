/*
 * Checks the range, spread and repeatability of the random functions. There are two separate
 * sequences: rand, which srand restarts, and random_real, which randomize restarts from the clock
 * seconds. testing::reset puts both back to fixed starting states, so the statistical checks give
 * the same result in every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "open_graphics.h"
#include "velmora/runtime.h"

namespace velmora::api_test {
namespace {

// Each call moves the sequence on by n, so two results are equal only if both start from the same
// state.
std::vector<int> draws(int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(velmora::rand());
  return values;
}

std::vector<double> reals(int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(random_real());
  return values;
}

TEST(Rand, CoversZeroTo32767EvenlyAndNothingElse) {
  testing::reset();
  std::array<int, 8> buckets{};
  int lowest = 32767, highest = 0;
  // With 32768 possible values each is expected about 12 times, so both ends should turn up.
  constexpr int n = 400000;
  for (int i = 0; i < n; ++i) {
    const int v = velmora::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    // 32768 / 4096 gives 8 buckets, and the highest value lands in bucket 7.
    ++buckets[static_cast<std::size_t>(v / 4096)];
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
  // Each bucket should hold 50000, give or take 2500, which is 5 percent.
  for (const int count : buckets) EXPECT_NEAR(count, n / 8, n / 8 / 20);
}

TEST(Rand, ASeedFullyDeterminesTheSequence) {
  testing::reset();
  velmora::srand(42);
  const auto first = draws(50);
  // More draws move the sequence further on, to show that srand restarts it from any position.
  draws(7);
  velmora::srand(42);
  EXPECT_EQ(draws(50), first);
  velmora::srand(43);
  EXPECT_NE(draws(50), first);
}

TEST(Rand, NeverSeededStartsTheSameEveryRun) {
  testing::reset();
  const auto first = draws(20);
  testing::reset();
  EXPECT_EQ(draws(20), first);
  velmora::srand(0);
  EXPECT_EQ(draws(20), first) << "the starting state is seed 0";
}

TEST(RandomReal, StaysInZeroToOneAndAveragesAHalf) {
  testing::reset();
  double sum = 0;
  constexpr int n = 200000;
  for (int i = 0; i < n; ++i) {
    const double r = random_real();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  // The tolerance is over seven standard deviations of the mean for this many draws.
  EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(RandomReal, StartsFromAFixedStateThatRandomizeWithSeedZeroRepeats) {
  testing::reset();
  const auto unseeded = reals(20);
  testing::reset();
  EXPECT_EQ(reals(20), unseeded);
  testing::reset(with_seed(0));
  randomize();
  EXPECT_EQ(reals(20), unseeded);
}

TEST(RandomReal, IsIndependentOfRand) {
  testing::reset();
  const auto unseeded = reals(10);
  testing::reset();
  velmora::srand(999);
  // Seeding and using rand in between must leave the real numbers unchanged.
  draws(5);
  EXPECT_EQ(reals(10), unseeded);
}

TEST(RandomBelow, StaysBelowTheBoundAndGivesZeroForNoRange) {
  testing::reset();
  // The two largest bounds exceed the 32768 values of rand, and the last is the largest 32-bit
  // int.
  for (const int n : {1, 2, 7, 100, 32768, 2147483647}) {
    int highest = 0;
    for (int i = 0; i < 5000; ++i) {
      const int v = random_below(n);
      ASSERT_GE(v, 0) << n;
      ASSERT_LT(v, n) << n;
      highest = std::max(highest, v);
    }
    // 5000 draws are enough to reach the top value of a small range, but not of the large ones.
    if (n <= 100) {
      EXPECT_EQ(highest, n - 1) << n;
    }
  }
  EXPECT_EQ(random_below(0), 0);
  EXPECT_EQ(random_below(-5), 0);
}

TEST(Randomize, SeedsFromTheClockSecondsThatTheSeedSettingGives) {
  testing::reset(with_seed(1234));
  std::time_t out = 0;
  EXPECT_EQ(velmora::time(&out), 1234);
  EXPECT_EQ(out, 1234);
  EXPECT_EQ(velmora::time(nullptr), 1234);
  randomize();
  const auto first = reals(20);
  testing::reset(with_seed(1234));
  randomize();
  EXPECT_EQ(reals(20), first);
  // A seed that differs by one second must already give another sequence.
  testing::reset(with_seed(1235));
  randomize();
  EXPECT_NE(reals(20), first);
}

}  // namespace
}  // namespace velmora::api_test
