/*
 * Compares two pictures and, when they differ, turns the mismatch into a message and three PNG
 * files. Both forms of same_picture() return early on equal input; otherwise difference() walks
 * the two images, where() words its counts and save_failed_pictures() writes the files under a
 * name from file_stem(). Text pictures are compared as strings and become images only after a
 * mismatch. file_stem() keeps its counts for the life of the process, so each call uses up a
 * number.
 */
#include "velmora/test_support/picture_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "velmora/core/palette.h"
#include "velmora/test_support/program_path.h"

namespace velmora::test_support {

namespace {

constexpr RgbPixel magenta{255, 0, 255};
constexpr RgbPixel unknown_grey{128, 128, 128};

std::vector<std::string> lines_of(const std::string& rows) {
  std::vector<std::string> lines;
  std::istringstream in(rows);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives nothing beyond the right or bottom edge, which lets difference() walk pictures of unequal
// size. Negative coordinates are not checked, so callers start at 0.
std::optional<RgbPixel> pixel(const RgbImage& image, int x, int y) {
  if (x >= image.width || y >= image.height) return std::nullopt;
  return image.at(x, y);
}

// The running test's name as a file name; a second failure in the same test
// gets -2, and so on, so none overwrites another.
std::string file_stem() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no_test";
  // Parameterized tests have '/' in their names, which would otherwise be read as a folder in the
  // path.
  std::replace(name.begin(), name.end(), '/', '_');
  static std::map<std::string, int> failures;
  // A new name starts at 0 in the map, so the first failure counts as 1 and keeps the plain name.
  const int count = ++failures[name];
  return count == 1 ? name : name + "-" + std::to_string(count);
}

// With no differing pixel the first position stays (-1, -1).
struct Difference {
  RgbImage picture;
  int pixels = 0;
  int first_x = -1, first_y = -1;
};

// Covers the larger width and the larger height, so 1x1 against 2x1 gives a 2x1 result with its
// second pixel differing. A point that either picture lacks counts as different.
Difference difference(const RgbImage& expected, const RgbImage& actual) {
  Difference d;
  d.picture.width = std::max(expected.width, actual.width);
  d.picture.height = std::max(expected.height, actual.height);
  for (int y = 0; y < d.picture.height; ++y) {
    for (int x = 0; x < d.picture.width; ++x) {
      const auto want = pixel(expected, x, y);
      const auto got = pixel(actual, x, y);
      if (want && got && *want == *got) {
        // A third of each channel, so white 255 becomes 85 and the magenta stands out.
        d.picture.pixels.push_back({static_cast<std::uint8_t>(want->r / 3), static_cast<std::uint8_t>(want->g / 3),
                                    static_cast<std::uint8_t>(want->b / 3)});
        continue;
      }
      d.picture.pixels.push_back(magenta);
      // The test sees the count before it is raised, so only the first difference in row order
      // sets the position.
      if (d.pixels++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

std::string where(const Difference& d) {
  return "pixels differing: " + std::to_string(d.pixels) + ", the first at (" + std::to_string(d.first_x) + ", " +
         std::to_string(d.first_y) + ")";
}

}  // namespace

// A character's place in digits is its palette index: '.' is 0, 'a' is 10, '#' is 15. Rows shorter
// than the widest one are filled up with grey.
RgbImage text_picture_image(const std::string& rows) {
  static constexpr std::string_view digits = ".123456789abcde#";
  const auto palette = core::default_palette(16);
  const std::vector<std::string> lines = lines_of(rows);
  RgbImage image;
  image.height = static_cast<int>(lines.size());
  // The full width must be known before any pixel is stored, since at() finds a pixel by y * width
  // + x.
  for (const std::string& line : lines) image.width = std::max(image.width, static_cast<int>(line.size()));
  for (const std::string& line : lines) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t color =
          x < static_cast<int>(line.size()) ? digits.find(line[static_cast<std::size_t>(x)]) : std::string::npos;
      if (color == std::string::npos) {
        image.pixels.push_back(unknown_grey);
      } else {
        const core::Rgb rgb = palette[color];
        image.pixels.push_back({rgb.r, rgb.g, rgb.b});
      }
    }
  }
  return image;
}

std::string save_failed_pictures(const RgbImage& expected, const RgbImage& actual) {
  const std::filesystem::path folder = std::filesystem::path(build_dir()) / "Testing" / "Temporary";
  // With an error code a folder that cannot be made does not throw; the failed write below reports
  // it instead.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string stem = (folder / file_stem()).string();
  const std::string names[] = {stem + "-expected.png", stem + "-actual.png", stem + "-difference.png"};
  const bool written = write_png(names[0], expected) && write_png(names[1], actual) &&
                       write_png(names[2], difference(expected, actual).picture);
  if (!written) return "the pictures could not be written to " + folder.string();
  return "pictures: " + names[0] + " " + names[1] + " " + names[2];
}

::testing::AssertionResult same_picture(const char* actual_text, const char* expected_text,
                                        const RgbImage& actual, const RgbImage& expected) {
  // The sizes are compared too, because a 2x1 and a 1x2 picture can hold the same list of pixels.
  if (actual.width == expected.width && actual.height == expected.height && actual.pixels == expected.pixels)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual_text << " (" << actual.width << "x" << actual.height << ") is not " << expected_text << " ("
         << expected.width << "x" << expected.height << "): " << where(difference(expected, actual)) << "\n"
         << save_failed_pictures(expected, actual);
}

::testing::AssertionResult same_picture(const char* actual_text, const char* expected_text,
                                        const std::string& actual_rows, const std::string& expected_rows) {
  if (actual_rows == expected_rows) return ::testing::AssertionSuccess();
  const RgbImage expected = text_picture_image(expected_rows);
  const RgbImage actual = text_picture_image(actual_rows);
  return ::testing::AssertionFailure()
         << actual_text << " is not " << expected_text << ": " << where(difference(expected, actual)) << "\n"
         << "actual:\n" << actual_rows << "expected:\n" << expected_rows
         << save_failed_pictures(expected, actual);
}

}  // namespace velmora::test_support
