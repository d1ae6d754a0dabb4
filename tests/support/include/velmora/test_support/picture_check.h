// Pictures compared whole. When they differ, the expected picture, the
// actual one and their difference (differing pixels magenta, the rest the
// expected picture dimmed) are written as PNG files beside ctest's log,
// BUILD/Testing/Temporary/, as TEST-expected.png, TEST-actual.png and
// TEST-difference.png, and the failure names them:
//   EXPECT_PICTURE(picture(canvas), rows({"#..", ".#."}));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/png_image.h"

namespace velmora::test_support {

// Text pictures, one line per row: '.' colour 0, '1' to 'e' colours 1 to
// 14, '#' colour 15 of the standard 16-colour palette; any other character
// is shown grey.
RgbImage text_picture_image(const std::string& rows);

// The three files for the running test; the line that names them.
std::string save_failed_pictures(const RgbImage& expected, const RgbImage& actual);

::testing::AssertionResult same_picture(const char* actual_text, const char* expected_text,
                                        const RgbImage& actual, const RgbImage& expected);
::testing::AssertionResult same_picture(const char* actual_text, const char* expected_text,
                                        const std::string& actual_rows, const std::string& expected_rows);

}  // namespace velmora::test_support

#define EXPECT_PICTURE(actual, expected) EXPECT_PRED_FORMAT2(::velmora::test_support::same_picture, actual, expected)
#define ASSERT_PICTURE(actual, expected) ASSERT_PRED_FORMAT2(::velmora::test_support::same_picture, actual, expected)
