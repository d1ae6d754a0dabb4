// 100,000 frames of the globe on several seeds: each frame erases every dot
// before it draws it again, so no more than its seventy dots are ever lit.
#include <gtest/gtest.h>

#include <algorithm>

#include "dot.h"
#include "globe_program.h"
#include <common/startup.h>
#include "velmora/testing.h"

namespace {

constexpr long passes = 100000;
// A whole page is counted this often; trails would pile up in between.
constexpr long count_every = 1000;

long LitPixels() {
  const auto pixels = velmora::testing::page_pixels(0);
  return std::count_if(pixels.begin(), pixels.end(), [](auto c) { return c != 0; });
}

class GlobeSoak : public ::testing::TestWithParam<long> {};

TEST_P(GlobeSoak, NeverMoreThanSeventyLitPixels) {
  velmora::testing::Options options;
  options.seed = GetParam();
  velmora::testing::reset(options);
  Seeded = false;
  RegisterDrivers();
  OpenGraphics();
  SetUpDots();
  for (long pass = 1; pass <= passes; ++pass) {
    GlobeFrame();
    if (pass % count_every != 0) continue;
    ASSERT_LE(LitPixels(), DotCount) << "after pass " << pass;
  }
  // The dots still flicker: some are lit and some are not.
  const auto lit = std::count_if(Dots.begin(), Dots.end(), [](const Dot& d) { return d.lit; });
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, DotCount);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlobeSoak, ::testing::Values(0L, 7L, 1234567L));

}  // namespace
