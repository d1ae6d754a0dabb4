/*
 * Checks the tables of graphics modes through three lookups: modes_of() for a driver's whole list,
 * find_mode() for one mode by number, and detected_mode() for the mode chosen when only the driver
 * is given. Two parameterised suites take their expected values from ModeRow tables. Plain tests
 * then cover the list lengths, the numbering and the arguments that must find nothing.
 */
#include "velmora/core/mode.h"

#include <gtest/gtest.h>

namespace velmora::core {
namespace {

// The aspect is a pixel's height over its width on a 4:3 screen: 640x200 gives (3/200) / (4/640) =
// 2.4, and 320x200 gives 1.2.
struct ModeRow {
  int driver, number, width, height, colors, pages;
  double aspect;
};

class DetectedModeTest : public ::testing::TestWithParam<ModeRow> {};

TEST_P(DetectedModeTest, DetectionPicksTheHighestResolutionMode) {
  const ModeRow row = GetParam();
  const Mode* mode = detected_mode(row.driver);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->driver, row.driver);
  EXPECT_EQ(mode->number, row.number);
  EXPECT_EQ(mode->width, row.width);
  EXPECT_EQ(mode->height, row.height);
  EXPECT_EQ(mode->colors, row.colors);
  EXPECT_EQ(mode->pages, row.pages);
  // The tolerance absorbs the three-decimal rounding in the rows, yet still tells 720x348 (1.552)
  // from 720x350 (1.543).
  EXPECT_NEAR(mode->pixel_aspect, row.aspect, 0.005);
}

// The expected number is the last one in the driver's list in every row, such as 5 for driver 8,
// which has six modes.
INSTANTIATE_TEST_SUITE_P(EveryAdapter, DetectedModeTest,
                         ::testing::Values(ModeRow{1, 4, 640, 200, 2, 1, 2.4},
                                           ModeRow{3, 1, 640, 350, 16, 2, 1.371},
                                           ModeRow{6, 1, 1024, 768, 256, 1, 1.0},
                                           ModeRow{7, 0, 720, 348, 2, 2, 1.552},
                                           ModeRow{8, 5, 640, 400, 2, 1, 1.2},
                                           ModeRow{9, 2, 640, 480, 16, 1, 1.0},
                                           ModeRow{10, 0, 720, 350, 2, 1, 1.543}));

class OtherModeTest : public ::testing::TestWithParam<ModeRow> {};

TEST_P(OtherModeTest, ModeHasItsSizeColorsAndPages) {
  const ModeRow row = GetParam();
  const Mode* mode = find_mode(row.driver, row.number);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->width, row.width);
  EXPECT_EQ(mode->height, row.height);
  EXPECT_EQ(mode->colors, row.colors);
  EXPECT_EQ(mode->pages, row.pages);
  EXPECT_NEAR(mode->pixel_aspect, row.aspect, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    ModeTables, OtherModeTest,
    ::testing::Values(ModeRow{1, 0, 320, 200, 4, 1, 1.2}, ModeRow{1, 1, 320, 200, 4, 1, 1.2},
                      ModeRow{1, 3, 320, 200, 4, 1, 1.2}, ModeRow{3, 0, 640, 200, 16, 4, 2.4},
                      ModeRow{6, 0, 640, 480, 256, 1, 1.0}, ModeRow{8, 1, 320, 200, 4, 1, 1.2},
                      ModeRow{8, 4, 640, 200, 2, 1, 2.4}, ModeRow{9, 0, 640, 200, 16, 4, 2.4},
                      ModeRow{9, 1, 640, 350, 16, 2, 1.371}));

TEST(ModeTable, DriversHaveTheirModeCounts) {
  EXPECT_EQ(modes_of(1).size(), 5u);
  EXPECT_EQ(modes_of(3).size(), 2u);
  EXPECT_EQ(modes_of(6).size(), 2u);
  EXPECT_EQ(modes_of(7).size(), 1u);
  EXPECT_EQ(modes_of(8).size(), 6u);
  EXPECT_EQ(modes_of(9).size(), 3u);
  EXPECT_EQ(modes_of(10).size(), 1u);
}

// A mode's number must equal its index in the list. An empty list would pass this loop unchecked;
// the count test above rules that out.
TEST(ModeTable, EveryModeKnowsItsDriverAndNumber) {
  for (int driver : {1, 3, 6, 7, 8, 9, 10}) {
    const auto modes = modes_of(driver);
    for (int number = 0; number < static_cast<int>(modes.size()); ++number) {
      EXPECT_EQ(modes[static_cast<std::size_t>(number)].driver, driver);
      EXPECT_EQ(modes[static_cast<std::size_t>(number)].number, number);
      EXPECT_NE(modes[static_cast<std::size_t>(number)].name, nullptr);
    }
  }
}

TEST(ModeTable, UnknownDriversAndModesAreAbsent) {
  for (int driver : {-1, 0, 2, 4, 5, 11, 1000}) {
    EXPECT_TRUE(modes_of(driver).empty()) << driver;
    EXPECT_EQ(detected_mode(driver), nullptr) << driver;
  }
  // Driver 9 has modes 0 to 2, so 3 is the first number past its end; driver 2 has no list at all.
  EXPECT_EQ(find_mode(9, 3), nullptr);
  EXPECT_EQ(find_mode(9, -1), nullptr);
  EXPECT_EQ(find_mode(7, 1), nullptr);
  EXPECT_EQ(find_mode(2, 0), nullptr);
}

}  // namespace
}  // namespace velmora::core
