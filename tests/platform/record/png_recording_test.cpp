// PNG files read back as their bytes say: size, bit depth, colour table and
// colour numbers exactly as drawn.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::record {
namespace {

using testing::exists;
using testing::folder_names;
using testing::Picture;
using testing::read_png_file;
using testing::test_palette;
using test_support::TempDir;

// Rows are drawn with one hex digit a pixel, so they reach colours 0 to 15 at most. The 256 colour
// case therefore proves the depth and the full table, while colour numbers above 15 have a test of
// their own.
struct DepthCase {
  int colors;
  int bit_depth;
  std::vector<std::string> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.colors << " colours"; }

class IndexedPngDepth : public ::testing::TestWithParam<DepthCase> {};

// Odd widths leave part of the last byte of each packed row unused.
TEST_P(IndexedPngDepth, RoundTripsSizePaletteAndPixels) {
  const auto& c = GetParam();
  TempDir dir;
  Picture picture(c.rows, test_palette(c.colors));
  std::string error;
  ASSERT_TRUE(write_png_frame(dir.file("p.png"), picture.frame(), error)) << error;

  auto png = read_png_file(dir.file("p.png"));
  EXPECT_TRUE(png.indexed);
  EXPECT_EQ(png.width, picture.width);
  EXPECT_EQ(png.height, picture.height);
  EXPECT_EQ(png.bit_depth, c.bit_depth);
  // The whole table is compared, used or not: the 256 colour picture draws with only eight
  // colours, yet all 256 must be in the file, in order.
  EXPECT_EQ(png.palette, picture.palette);
  EXPECT_EQ(png.pixels, picture.pixels);
  // The listing must hold the picture alone, so a temporary file or lock left behind by the write
  // fails the test too.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"p.png"});
}

// Five pixels of 1 bit leave 3 bits of their byte unused, seven of 4 bits take 28 of 32 bits, and
// four of 2 bits fill one byte exactly.
INSTANTIATE_TEST_SUITE_P(Colors, IndexedPngDepth,
                         ::testing::Values(DepthCase{2, 1, {"10101", "01010", "11100"}},
                                           DepthCase{4, 2, {"0123", "3210", "1111"}},
                                           DepthCase{16, 4, {"0123456", "789abcd", "ef00f0e"}},
                                           DepthCase{256, 8, {"0f1e", "2d3c"}}));

TEST(IndexedPng, KeepsColorNumbersAbove15In256Colors) {
  TempDir dir;
  // 16 and 17 lie just past what 4 bits can hold, and 255 is the last entry of the table, so a
  // number cut to 4 bits would come back changed (17 as 1).
  std::vector<std::uint8_t> pixels{0, 16, 128, 255, 200, 17};
  auto palette = test_palette(256);
  core::Frame frame{pixels, 3, 2, palette, 1.0};
  std::string error;
  ASSERT_TRUE(write_png_frame(dir.file("p.png"), frame, error)) << error;
  EXPECT_EQ(read_png_file(dir.file("p.png")).pixels, pixels);
}

TEST(TrueColorPng, RoundTripsEveryChannel) {
  TempDir dir;
  const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                               1, 2, 3, 250, 251, 252, 0, 0, 0};
  std::string error;
  ASSERT_TRUE(write_png_rgb(dir.file("shot.png"), 3, 2, rgb, error)) << error;
  auto png = read_png_file(dir.file("shot.png"));
  EXPECT_FALSE(png.indexed);
  EXPECT_EQ(png.width, 3);
  EXPECT_EQ(png.height, 2);
  // For a picture without a colour table the reader gives three bytes a pixel, so 3 x 2 pixels
  // compare as 18 bytes.
  EXPECT_EQ(png.pixels, std::vector<std::uint8_t>(std::begin(rgb), std::end(rgb)));
}

// Each picture has its marks in other places and other colours, so a frame stored under the wrong
// number, or an earlier one kept as the last, cannot pass for the right one.
const std::vector<Picture> three_frames = {
    Picture({"100", "000"}, test_palette(16)),
    Picture({"020", "000"}, test_palette(16)),
    Picture({"003", "00f"}, test_palette(16)),
};

TEST(LastFrameRecording, HoldsOnlyTheLastFrameAndOnlyAfterFinish) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("last.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  for (size_t i = 0; i < three_frames.size(); ++i)
    ASSERT_TRUE(recorder->frame(three_frames[i].frame(), 0.5 * static_cast<double>(i), error)) << error;
  // With three frames taken, neither the target nor a temporary file exists yet; only the lock
  // does.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{".last.png.lock"});

  ASSERT_TRUE(recorder->finish(error)) << error;
  EXPECT_EQ(read_png_file(dir.file("last.png")).pixels, three_frames.back().pixels);
  // Finishing also takes the lock away, so the target is alone in the folder.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"last.png"});
}

TEST(LastFrameRecording, SecondFinishWritesNothingMore) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("last.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(three_frames[0].frame(), 0, error));
  ASSERT_TRUE(recorder->finish(error)) << error;
  // A second write would put back the same bytes and go unseen, so the file is removed first: if
  // it reappears, finish wrote again.
  std::filesystem::remove(dir.file("last.png"));
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_FALSE(exists(dir.file("last.png")));
}

TEST(LastFrameRecording, NoFrameShownMeansNoFile) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("last.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  // Finishing without a frame is a success, not an error, and it still has to remove the lock, as
  // the empty listing shows.
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_TRUE(folder_names(dir.path()).empty());
}

// The name at index i is the one expected for frame i, counted from zero.
struct NumberingCase {
  std::string pattern;
  std::vector<std::string> names;
};

void PrintTo(const NumberingCase& c, std::ostream* out) { *out << "'" << c.pattern << "'"; }

class NumberedRecording : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(NumberedRecording, WritesEveryFrameFromZeroAsItIsShown) {
  const auto& c = GetParam();
  TempDir dir;
  std::string error;
  // The subfolder does not exist yet; opening the recorder has to create it.
  auto recorder = Recorder::open(dir.file("frames/" + c.pattern), error);
  ASSERT_NE(recorder, nullptr) << error;
  for (size_t i = 0; i < three_frames.size(); ++i) {
    ASSERT_TRUE(recorder->frame(three_frames[i].frame(), 0, error)) << error;
    // Read before finish is called: a numbered frame must be whole on disk as soon as frame()
    // returns.
    EXPECT_EQ(read_png_file(dir.file("frames/" + c.names[i])).pixels, three_frames[i].pixels);
  }
  ASSERT_TRUE(recorder->finish(error)) << error;
  // The expected names are listed in sorted order because folder_names sorts; the exact match also
  // shows that the lock is gone.
  EXPECT_EQ(folder_names(dir.file("frames")), c.names);
}

// The width is a minimum, padded with zeros only when it starts with 0: frame 1 is 0001 for %04d
// but two spaces and a 1 for %3d. The ending may be in capitals and is kept as given.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberedRecording,
                         ::testing::Values(NumberingCase{"%04d.png", {"0000.png", "0001.png", "0002.png"}},
                                           NumberingCase{"%d.png", {"0.png", "1.png", "2.png"}},
                                           NumberingCase{"f%05d.png", {"f00000.png", "f00001.png", "f00002.png"}},
                                           NumberingCase{"%3d.png", {"  0.png", "  1.png", "  2.png"}},
                                           NumberingCase{"run-%02d-x.PNG", {"run-00-x.PNG", "run-01-x.PNG",
                                                                            "run-02-x.PNG"}}));

}  // namespace
}  // namespace velmora::record
