/*
 * Tests read_png on files made in a temporary folder: a small grey image written by libpng, a text
 * file and a missing one.
 */
#include "velmora/test_support/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>
#include <fstream>

#include "velmora/test_support/temp_dir.h"

namespace velmora::test_support {
namespace {

TEST(ReadPng, ConvertsGreyToRgbRowByRow) {
  TempDir dir;
  const std::string path = dir.file("grey.png");
  // 2 by 2: black, white / 0x40, 0x80.
  const std::array<std::uint8_t, 4> grey{0x00, 0xFF, 0x40, 0x80};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_GRAY;
  // A row stride of 0 means tightly packed rows, so the first two bytes form the top row.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr), 0);

  const auto read = read_png(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 2);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->at(0, 0), (RgbPixel{0x00, 0x00, 0x00}));
  EXPECT_EQ(read->at(1, 0), (RgbPixel{0xFF, 0xFF, 0xFF}));
  // Pixel (0, 1) is at index 1 * 2 + 0 = 2; swapping x and y would read 0xFF here.
  EXPECT_EQ(read->at(0, 1), (RgbPixel{0x40, 0x40, 0x40}));
  EXPECT_EQ(read->at(1, 1), (RgbPixel{0x80, 0x80, 0x80}));
}

TEST(ReadPng, ANonPngFileIsAnErrorNamingIt) {
  TempDir dir;
  const std::string path = dir.file("not.png");
  // The temporary stream closes at the end of this statement, so the text is written before
  // read_png opens the file.
  std::ofstream(path) << "plain text";
  std::string error;
  EXPECT_FALSE(read_png(path, &error).has_value());
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_FALSE(read_png(dir.file("missing.png"), &error).has_value());
}

}  // namespace
}  // namespace velmora::test_support
