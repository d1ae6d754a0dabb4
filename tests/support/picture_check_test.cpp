/*
 * Checks the conversion of text to pixels, the comparison and the files left by a mismatch. The
 * tests call same_picture() directly, so an intended mismatch comes back as a value instead of
 * failing the test. The paths they look for contain the running test's own suite and name, so
 * renaming a test means changing its path as well.
 */
#include "velmora/test_support/picture_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/program_path.h"

namespace velmora::test_support {
namespace {

constexpr RgbPixel black{0, 0, 0}, white{255, 255, 255}, magenta{255, 0, 255};

TEST(TextPicture, ShowsTheDigitsInTheStandardColorsAndTheRestGrey) {
  const RgbImage image = text_picture_image(".1e\n#?\n");
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  // The second row has two characters: '?' is grey as an unknown one, and the third pixel is grey
  // as filling.
  const std::vector<RgbPixel> expected{black, {0, 0, 170}, {255, 255, 85}, white, {128, 128, 128}, {128, 128, 128}};
  EXPECT_EQ(image.pixels, expected);
}

TEST(SamePicture, ComparesTextPicturesWithoutWritingWhenTheyAgree) {
  EXPECT_TRUE(same_picture("a", "b", std::string("#.\n"), std::string("#.\n")));
  // The actual picture's file would exist if the comparison had gone on to save.
  EXPECT_FALSE(std::filesystem::exists(build_dir() + "/Testing/Temporary/SamePicture."
                                                    "ComparesTextPicturesWithoutWritingWhenTheyAgree-actual.png"));
}

TEST(SamePicture, WritesTheThreePicturesAndNamesThemWhenTheyDiffer) {
  const std::string stem =
      build_dir() + "/Testing/Temporary/SamePicture.WritesTheThreePicturesAndNamesThemWhenTheyDiffer";
  const ::testing::AssertionResult result =
      same_picture("shown", "wanted", std::string("##\n"), std::string("#.\n"));
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("shown is not wanted: pixels differing: 1, the first at (1, 0)"), std::string::npos)
      << message;
  // The shared white pixel is dimmed to 255 / 3 = 85; the one at x = 1 differs and turns magenta.
  const std::pair<std::string, std::vector<RgbPixel>> files[] = {{"-expected.png", {white, black}},
                                                                  {"-actual.png", {white, white}},
                                                                  {"-difference.png", {{85, 85, 85}, magenta}}};
  for (const auto& [suffix, pixels] : files) {
    EXPECT_NE(message.find(stem + suffix), std::string::npos) << message;
    const auto read = read_png(stem + suffix);
    ASSERT_TRUE(read) << stem + suffix;
    EXPECT_EQ(read->width, 2);
    EXPECT_EQ(read->pixels, pixels) << suffix;
    // Removed so that these intended mismatches leave no pictures beside those of real failures.
    std::filesystem::remove(stem + suffix);
  }
}

TEST(SamePicture, MarksEveryPixelOutsideTheSmallerPictureAsDiffering) {
  RgbImage small{1, 1, {white}};
  RgbImage wide{2, 1, {white, black}};
  // The smaller picture is the actual one, so the expected black pixel at x = 1 has no
  // counterpart.
  const ::testing::AssertionResult result = same_picture("small", "wide", small, wide);
  ASSERT_FALSE(result);
  const std::string stem =
      build_dir() + "/Testing/Temporary/SamePicture.MarksEveryPixelOutsideTheSmallerPictureAsDiffering";
  const auto difference = read_png(stem + "-difference.png");
  ASSERT_TRUE(difference) << result.message();
  EXPECT_EQ(difference->pixels, (std::vector<RgbPixel>{{85, 85, 85}, magenta}));
  for (const char* suffix : {"-expected.png", "-actual.png", "-difference.png"})
    std::filesystem::remove(stem + suffix);
}

}  // namespace
}  // namespace velmora::test_support
