// The checked arithmetic where it succeeds; its failures end the program
// and are tested in real processes.
#include <gtest/gtest.h>

#include "velmora/runtime.h"

namespace velmora {
namespace {

TEST(RoundReal, RoundsToNearestWithHalvesAwayFromZero) {
  const std::pair<double, std::int32_t> cases[] = {
      {0.0, 0},   {0.4999, 0},   {0.5, 1},     {1.5, 2},       {2.5, 3},
      {-0.5, -1}, {-1.5, -2},    {-2.4, -2},   {2147483647.4, 2147483647},
      {-2147483647.4, -2147483647},
      // The largest double below one half, where x + 0.5 rounds up to 1.
      {0.49999999999999994, 0},   {-0.49999999999999994, 0},
      {-0.0, 0},                  {1e-300, 0},
      {-2.5, -3},                 {4194303.5, 4194304},
      // Either side of the limits of the 32-bit range.
      {2147483646.5, 2147483647}, {2147483647.0, 2147483647},
      {-2147483646.5, -2147483647}, {-2147483647.0, -2147483647},
      {-2147483647.5, -2147483648}, {-2147483647.9, -2147483648},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundReal(x), rounded) << x;
}

TEST(RealDivide, DividesAndPassesFiniteValues) {
  EXPECT_EQ(RealDivide(7, 2), 3.5);
  EXPECT_EQ(RealDivide(-1, 4), -0.25);
  EXPECT_EQ(RealDivide(0, -3), 0.0);
  EXPECT_EQ(CheckReal(1e308), 1e308);
}

TEST(CheckInt16, PassesTheSixteenBitRange) {
  EXPECT_EQ(CheckInt16(-32768), -32768);
  EXPECT_EQ(CheckInt16(32767), 32767);
  EXPECT_EQ(CheckInt16(0), 0);
}

}  // namespace
}  // namespace velmora
