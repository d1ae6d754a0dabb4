/*
 * Checks the lattice program from outside and from inside. The process tests run it headless, have
 * it record its frames as numbered PNG files in a temporary directory, then read those files back
 * and look at pixels. LatticeEnd instead calls LatticeMain in the test's own process, where it can
 * queue a key beforehand and inspect the keys and polygon calls afterwards.
 */
#include <lattice/lattice_program.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/testing.h"

namespace {

using velmora::test_support::ProcessOptions;
using velmora::test_support::ProcessResult;
using velmora::test_support::program_path;
using velmora::test_support::read_png;
using velmora::test_support::RgbImage;
using velmora::test_support::RgbPixel;
using velmora::test_support::run_process;
using velmora::test_support::TempDir;

constexpr RgbPixel Black{0x00, 0x00, 0x00};
constexpr RgbPixel LightBlue{0x55, 0x55, 0xFF};  // colour 9
constexpr RgbPixel White{0xFF, 0xFF, 0xFF};      // colour 15

// The %d in the record path becomes the frame number, which is how Frame finds a picture later, so
// both need the same dir. The limit in frames is not the number of the last picture: a run with
// "2" still records frame 3.
ProcessResult RunLattice(const TempDir& dir, const std::string& frames, const std::string& adapter = "vga") {
  ProcessOptions options;
  options.env = {{"VELMORA_VIDEO", "headless"},
                 {"VELMORA_FPS", "0"},
                 {"VELMORA_ADAPTER", adapter},
                 {"VELMORA_FRAMES", frames},
                 {"VELMORA_RECORD", dir.file("%d.png")}};
  return run_process(program_path("lattice"), options);
}

// An unreadable file records a failure but does not stop the test; the caller gets a default
// image. Callers therefore assert the size before they index pixels.
RgbImage Frame(const TempDir& dir, int number) {
  std::string error;
  std::optional<RgbImage> image = read_png(dir.file(std::to_string(number) + ".png"), &error);
  if (!image) ADD_FAILURE() << "frame " << number << ": " << error;
  return image.value_or(RgbImage{});
}

TEST(LatticeProgram, FirstPictureShowsTheNineFrontFacesOfTheNearestLayer) {
  TempDir dir;
  const ProcessResult result = RunLattice(dir, "2");
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Frame 0 is the title, frame 1 the cleared screen the loop starts on.
  const RgbImage first = Frame(dir, 2);
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  // Centres of the nearest faces: cubes 69 and 65 units apart, enlarged by 1 / 0.886, land about
  // 78 and 73 pixels from (319, 239), so 319 - 78 = 241 and 239 + 73 = 312.
  for (int x : {241, 319, 397}) {
    for (int y : {166, 239, 312}) EXPECT_EQ(first.at(x, y), LightBlue) << x << "," << y;
  }
  EXPECT_EQ(first.at(0, 0), Black);
  EXPECT_EQ(first.at(639, 479), Black);
  // The picture turns: the next frame shows something else.
  EXPECT_NE(Frame(dir, 3).pixels, first.pixels);
}

struct TitleCase {
  const char* adapter;
  int width, height;
  // Centre rows of the two lines: the title at (height - 1) / 2 rounded down, 349 / 2 = 174 on
  // EGA, and the credit 20 rows below.
  int title_y, credit_y;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.adapter; }

class LatticeTitle : public ::testing::TestWithParam<TitleCase> {};

// The lit pixels of one line of 8 x 8 text centred on (x, y), and whether any
// pixel outside both lines is lit.
struct TextBox {
  int x, y, characters;
  bool contains(int px, int py) const {
    // Half of 8 pixels per character. Seven characters centred on 319 cover columns 291 to 346, as
    // the right and bottom bounds are exclusive.
    const int half = 4 * characters;
    return px >= x - half && px < x + half && py >= y - 4 && py < y + 4;
  }
};

TEST_P(LatticeTitle, FrameZeroShowsOnlyTheTitleAndTheCreditCentredInWhite) {
  const TitleCase& c = GetParam();
  TempDir dir;
  const ProcessResult result = RunLattice(dir, "0", c.adapter);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const RgbImage title = Frame(dir, 0);
  ASSERT_EQ(title.width, c.width);
  ASSERT_EQ(title.height, c.height);
  const TextBox lines[] = {{319, c.title_y, 7}, {319, c.credit_y, 10}};  // "Velmora", "by Orrelby"
  int lit[2] = {0, 0};
  // Starting values outside the picture, so the first lit pixel of a line replaces both.
  int min_x[2] = {c.width, c.width}, max_x[2] = {-1, -1};
  for (int y = 0; y < title.height; ++y) {
    for (int x = 0; x < title.width; ++x) {
      if (title.at(x, y) == Black) continue;
      EXPECT_EQ(title.at(x, y), White) << x << "," << y;
      const int line = lines[0].contains(x, y) ? 0 : lines[1].contains(x, y) ? 1 : -1;
      // Has to stop the test here, since -1 would index before the arrays below.
      ASSERT_NE(line, -1) << "lit pixel outside the two lines at " << x << "," << y;
      ++lit[line];
      min_x[line] = std::min(min_x[line], x);
      max_x[line] = std::max(max_x[line], x);
    }
  }
  for (int line = 0; line < 2; ++line) {
    // The centring check cannot notice a missing line: with nothing lit it computes 640 - 1 - 638
    // = 1, which is within its tolerance.
    EXPECT_GT(lit[line], 0) << "line " << line;
    // Centred: as much room on the left of the ink as on the right, give or take a column.
    EXPECT_LE(std::abs((min_x[line] + max_x[line]) - 2 * 319), 2) << "line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, LatticeTitle,
                         ::testing::Values(TitleCase{"vga", 640, 480, 239, 259},
                                           TitleCase{"ega", 640, 350, 174, 194}),
                         [](const auto& p) { return std::string(p.param.adapter); });

TEST(LatticeProgram, WithoutAnAdapterEndsWithTheLibrarysOneLineErrorAndStatusOne) {
  TempDir dir;
  const ProcessResult result = RunLattice(dir, "0", "none");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  // Calling back() on an empty string is undefined, so this must be fatal.
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(result.err.back(), '\n');
}

struct EndCase {
  const char* name;
  long frames;        // the frame limit's key, or -1 for none
  bool key_at_start;  // a key already waiting when the program starts
  bool passes_drawn;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LatticeEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LatticeEnd, ReadsTheKeyThatEndsIt) {
  const EndCase& c = GetParam();
  velmora::testing::Options options;
  options.frames = c.frames;
  options.program = "lattice";
  velmora::testing::reset(options);
  if (c.key_at_start) velmora::testing::press_key('q');
  EXPECT_EQ(LatticeMain(), 0);
  // Zero shows that the program took the key out of the queue and did not merely see it waiting.
  EXPECT_EQ(velmora::testing::keys_waiting(), 0);
  EXPECT_EQ(velmora::testing::poly_calls().empty(), !c.passes_drawn);
}

// A key pressed before or while the title shows ends the program before the
// first pass.
INSTANTIATE_TEST_SUITE_P(Keys, LatticeEnd,
                         ::testing::Values(EndCase{"key_during_title", -1, true, false},
                                           EndCase{"frame_limit", 4, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
