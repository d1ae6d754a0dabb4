// The rockfield program as a real process: its title frame, its end, and
// the frames it records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <velmora/runtime.h>
#include <velmora/testing.h>

#include "field_fixture.h"
#include "rock_field.h"
#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace {

namespace support = velmora::test_support;
using support::RgbImage;
using support::RgbPixel;

const RgbPixel black{0, 0, 0};
const RgbPixel white{0xFF, 0xFF, 0xFF};
const RgbPixel light_blue{0x55, 0x55, 0xFF};   // colour 9
const RgbPixel light_green{0x55, 0xFF, 0x55};  // colour 10
const RgbPixel light_red{0xFF, 0x55, 0x55};    // colour 12

// Runs the rockfield program in a process of its own with the given environment settings, and
// returns its exit status and what it wrote to both output streams.
support::ProcessResult run_rockfield(std::vector<std::pair<std::string, std::string>> env) {
  support::ProcessOptions options = support::headless_options(env);
  // Five thousand recorded frames take 45 s under AddressSanitizer on two
  // cores; the guard stays below the release preset's limit of 600 s.
  options.timeout = std::chrono::seconds(540);
  return support::run_process(support::program_path("rockfield"), options);
}

RgbImage frame(const std::string& path) {
  std::string error;
  auto image = support::read_png(path, &error);
  // A fatal assertion needs a function that returns void, so a file that can't be read is recorded
  // as a failure here and an empty image goes back. Callers assert a dimension of the image before
  // they read its pixels.
  EXPECT_TRUE(image.has_value()) << path << ": " << error;
  return image.value_or(RgbImage{});
}

struct Box {
  int left, top, right, bottom;  // inclusive
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The 8-pixel cells of a text of n characters centred on (x, y).
Box text_cells(int x, int y, int n) { return {x - 4 * n, y - 4, x - 4 * n + 8 * n - 1, y + 3}; }

void expect_title_frame(const RgbImage& image, int centre_x, int title_y) {
  const Box title = text_cells(centre_x, title_y, 7);
  const Box credit = text_cells(centre_x, title_y + 20, 10);
  // Each pixel that isn't black is counted into one of the two text boxes or as stray. The letter
  // shapes aren't compared: more than 20 lit pixels in a box stand for text being there, and stray
  // or coloured pixels must not occur.
  int in_title = 0, in_credit = 0, elsewhere = 0, not_white = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const RgbPixel p = image.at(x, y);
      if (p == black) continue;
      not_white += !(p == white);
      if (title.contains(x, y)) ++in_title;
      else if (credit.contains(x, y)) ++in_credit;
      else ++elsewhere;
    }
  }
  EXPECT_GT(in_title, 20);
  EXPECT_GT(in_credit, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(not_white, 0);
}

TEST(RockfieldProgram, TitleFrameOnVga) {
  support::TempDir dir;
  // With a frame limit of 0 the run ends before any pass, and the title is the recorded frame
  // number 0.
  const auto result = run_rockfield({{"VELMORA_FRAMES", "0"}, {"VELMORA_RECORD", dir.file("%d.png")}});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  const RgbImage title = frame(dir.file("0.png"));
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 480);
  // The centre is half the highest coordinate, rounded down: 639 / 2 = 319 and 479 / 2 = 239.
  expect_title_frame(title, 319, 239);
}

TEST(RockfieldProgram, TitleFrameOnEga) {
  support::TempDir dir;
  const auto result = run_rockfield({{"VELMORA_FRAMES", "0"},
                                     {"VELMORA_ADAPTER", "ega"},
                                     {"VELMORA_RECORD", dir.file("%d.png")}});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  const RgbImage title = frame(dir.file("0.png"));
  ASSERT_EQ(title.height, 350);
  // The EGA screen has 350 lines, so the middle line is 349 / 2 = 174; the horizontal centre stays
  // the same.
  expect_title_frame(title, 319, 174);
}

TEST(RockfieldProgram, WithoutGraphicsItEndsWithStatusOne) {
  const auto result = run_rockfield({{"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(result.exit_status, 1);
  // rfind with position 0 can match only at the very start, so this tests for a prefix. The
  // wording of the graphics error after it is left open.
  EXPECT_EQ(result.err.rfind("Raster_Display::Open_Graphics()\n  Graphics error: ", 0), 0u)
      << result.err;
  EXPECT_NE(result.err.find("\nRaster_Display::Raster_Display()\nCould not open graphics display\n"),
            std::string::npos);
}

// The starting table of the seed, drawn in-process, as the program shows it.
class StartingFrame : public RockField {};

TEST_F(StartingFrame, FiveThousandFramesEndWellAndFrameOneShowsTheStartingRocks) {
  support::TempDir dir;
  const auto result = run_rockfield({{"VELMORA_SEED", "7"},
                                     {"VELMORA_FRAMES", "5000"},
                                     {"VELMORA_RECORD", dir.file("%05d.png")}});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir.file("05000.png")));

  // Frame 0 is the title, so frame 1 is the first to show the rocks, before any of them has moved.
  const RgbImage first = frame(dir.file("00001.png"));
  ASSERT_EQ(first.width, 640);
  int blue = 0, green = 0, red = 0;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const RgbPixel p = first.at(x, y);
      // Starting centres lie within x 160 to 480 and y 120 to 360; 20 pixels more on each side
      // give the limits below.
      if (p == black) continue;
      // Centres in the middle half, outlines at most 20 pixels out.
      ASSERT_TRUE(x >= 140 && x <= 500 && y >= 100 && y <= 380) << x << "," << y;
      if (p == light_blue) ++blue;
      else if (p == light_green) ++green;
      else if (p == light_red) ++red;
      else FAIL() << "a colour other than 9, 10 and 12 at " << x << "," << y;
    }
  }
  EXPECT_GT(blue, 0);
  EXPECT_GT(green, 0);
  EXPECT_GT(red, 0);

  // Pixel for pixel the fourteen rocks of seed 7.
  velmora::srand(7);
  create_starting_rocks();
  const auto page = velmora::testing::page_pixels(0);
  // The page holds colour numbers and the recorded image holds RGB values, so the numbers are
  // translated before the comparison. Only entries 0, 9, 10 and 12 are filled in, the colours that
  // the loop above let through.
  const RgbPixel palette[16] = {black, {}, {}, {}, {}, {}, {}, {}, {}, light_blue, light_green, {},
                                light_red, {}, {}, {}};
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The page is stored row by row, 640 pixels to a row, so (320, 240) is at 240 * 640 + 320 =
      // 153920.
      differing += !(palette[page[static_cast<std::size_t>(y * 640 + x)]] == first.at(x, y));
    }
  }
  EXPECT_EQ(differing, 0);
}

std::string contents(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
  // string, not an error, which is why the caller checks for that.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RockfieldProgram, TheSameSeedRepeatsTheSameFrames) {
  support::TempDir first, second;
  for (const auto* dir : {&first, &second}) {
    const auto result = run_rockfield({{"VELMORA_SEED", "7"},
                                       {"VELMORA_FRAMES", "300"},
                                       {"VELMORA_RECORD", dir->file("%05d.png")}});
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }
  int frames = 0;
  for (const auto& entry : std::filesystem::directory_iterator(first.path())) {
    const std::string name = entry.path().filename().string();
    // Frames are paired by file name. Since the first file is known not to be empty, a frame that
    // the second run didn't record reads as empty and fails the comparison.
    const std::string a = contents(first.file(name));
    ASSERT_FALSE(a.empty()) << name;
    ASSERT_EQ(a, contents(second.file(name))) << name;
    ++frames;
  }
  // Guards against the loop passing because there were few frames or none to compare.
  EXPECT_GE(frames, 300);
  // And another seed makes another run.
  support::TempDir other;
  // One frame is enough here: frame 1 shows the starting rocks, whose places and velocities
  // already come from the seed.
  ASSERT_EQ(run_rockfield({{"VELMORA_SEED", "8"},
                           {"VELMORA_FRAMES", "1"},
                           {"VELMORA_RECORD", other.file("%05d.png")}})
                .exit_status,
            0);
  EXPECT_NE(contents(other.file("00001.png")), contents(first.file("00001.png")));
}

}  // namespace
