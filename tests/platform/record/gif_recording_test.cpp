// Animated GIFs read back with giflib: the images, their delays, and the
// screen after each image.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "picture_files.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::record {
namespace {

using testing::folder_names;
using testing::Picture;
using testing::read_gif;
using testing::test_palette;
using test_support::TempDir;

// The time is when the picture appears on the run's clock, not how long it stays; delays come from
// the gaps between successive times.
struct Shown {
  Picture picture;
  double seconds;
};

// Records the frames and reads the finished file back. GoogleTest's ASSERT macros need a function
// returning void, so a failed open is reported by EXPECT and yields an empty GifFile. The folder
// check proves that finish() leaves neither the lock nor the temporary file behind.
testing::GifFile record_gif(const TempDir& dir, const std::vector<Shown>& frames) {
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  EXPECT_NE(recorder, nullptr) << error;
  if (!recorder) return {};
  for (const auto& shown : frames) EXPECT_TRUE(recorder->frame(shown.picture.frame(), shown.seconds, error)) << error;
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"run.gif"});
  return read_gif(dir.file("run.gif"));
}

TEST(GifRecording, EveryFrameShowsAsDrawn) {
  TempDir dir;
  auto colors = test_palette(16);
  // The second frame adds pixels, the third also turns a lit pixel back to colour 0, and the
  // fourth changes nothing yet must still get an image of its own.
  std::vector<Shown> frames = {
      {Picture({"1000", "0000", "0000"}, colors), 0.0},
      {Picture({"1000", "0220", "0000"}, colors), 2.5},
      {Picture({"0000", "0220", "000f"}, colors), 2.6},
      {Picture({"0000", "0220", "000f"}, colors), 2.7},  // unchanged
  };
  auto gif = record_gif(dir, frames);
  EXPECT_EQ(gif.width, 4);
  EXPECT_EQ(gif.height, 3);
  EXPECT_EQ(gif.global_palette, colors);
  EXPECT_TRUE(gif.loops_forever);
  ASSERT_EQ(gif.images.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(gif.screens[i], frames[i].picture.pixels) << "frame " << i;
}

TEST(GifRecording, DelaysCarryTheRoundingSoTheTotalStaysRight) {
  TempDir dir;
  Picture picture({"10", "01"}, test_palette(2));
  // 1.3 + 1.3 + 1.3 hundredths: rounded alone each would be 1, in all 3.
  auto gif = record_gif(dir, {{picture, 0.0}, {picture, 0.013}, {picture, 0.026}, {picture, 0.039}});
  std::vector<int> delays;
  for (const auto& image : gif.images) delays.push_back(image.delay_cs);
  // The frame ends at 1.3, 2.6 and 3.9 hundredths round to 1, 3 and 4, and the gaps between these
  // are 1, 2 and 1. Total drift thus stays below one hundredth however long the run is.
  EXPECT_EQ(delays, (std::vector<int>{1, 2, 1, 2}));  // the last one: a 60th of a second, rounded up
}

TEST(GifRecording, DelaysFollowTheClockOfTheRun) {
  TempDir dir;
  Picture picture({"1"}, test_palette(2));
  // The clock starts at 10, so only differences count: 2.5 s is 250 hundredths, and 0.1 s is 10.
  // Two frames at the same time give a delay of 0, and the earlier one is still kept as an image.
  // The last has no successor and gets 1/60 s, 1.67 hundredths, rounded to 2.
  auto gif = record_gif(dir, {{picture, 10.0}, {picture, 12.5}, {picture, 12.5}, {picture, 12.6}});
  std::vector<int> delays;
  for (const auto& image : gif.images) delays.push_back(image.delay_cs);
  EXPECT_EQ(delays, (std::vector<int>{250, 0, 10, 2}));
}

TEST(GifRecording, ColorMapIsThePalettePaddedToAPowerOfTwo) {
  TempDir dir;
  std::vector<core::Rgb> three = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
  auto gif = record_gif(dir, {{Picture({"012"}, three), 0.0}});
  std::vector<core::Rgb> padded = three;
  // GIF colour tables hold a power of two of entries, so three colours grow to four, and the
  // filler is black.
  padded.push_back({0, 0, 0});
  EXPECT_EQ(gif.global_palette, padded);
}

TEST(GifRecording, AFrameInOtherColorsCarriesItsOwnColorMap) {
  TempDir dir;
  std::vector<core::Rgb> first = {{0, 0, 0}, {255, 255, 255}};
  std::vector<core::Rgb> second = {{0, 0, 0}, {255, 0, 0}};
  // The first two frames have identical pixel indexes and differ only in their palette, so
  // comparing pixels alone would find no change. The third changes one pixel and must still be
  // shown in the second palette.
  auto gif = record_gif(dir, {{Picture({"01", "10"}, first), 0.0},
                              {Picture({"01", "10"}, second), 0.1},
                              {Picture({"11", "10"}, second), 0.2}});
  ASSERT_EQ(gif.images.size(), 3u);
  EXPECT_EQ(gif.screen_palettes[0], first);
  EXPECT_EQ(gif.screen_palettes[1], second);
  EXPECT_EQ(gif.screen_palettes[2], second);
  EXPECT_EQ(gif.screens[1], (std::vector<std::uint8_t>{0, 1, 1, 0}));
  EXPECT_EQ(gif.screens[2], (std::vector<std::uint8_t>{1, 1, 1, 0}));
}

TEST(GifRecording, AFrameOfAnotherSizeIsPlacedTopLeftOnTheFirstOnesScreen) {
  TempDir dir;
  auto colors = test_palette(16);
  // The first frame fixes the screen at 3x2. The 2x3 picture loses its row "67" and the 4x1
  // picture its last 9. What a smaller picture leaves uncovered becomes 0 and does not keep the
  // earlier frame's pixels.
  auto gif = record_gif(dir, {{Picture({"111", "111"}, colors), 0.0},
                              {Picture({"23", "45", "67"}, colors), 0.1},
                              {Picture({"8999"}, colors), 0.2}});
  ASSERT_EQ(gif.screens.size(), 3u);
  EXPECT_EQ(gif.screens[1], (std::vector<std::uint8_t>{2, 3, 0, 4, 5, 0}));
  EXPECT_EQ(gif.screens[2], (std::vector<std::uint8_t>{8, 9, 9, 0, 0, 0}));
}

TEST(GifRecording, OnlyTheChangedAreaIsStored) {
  TempDir dir;
  auto colors = test_palette(16);
  auto gif = record_gif(dir, {{Picture({"00000", "00000", "00000"}, colors), 0.0},
                              {Picture({"00000", "00300", "00030"}, colors), 0.1}});
  ASSERT_EQ(gif.images.size(), 2u);
  // The changed pixels are (2, 1) and (3, 2), so the smallest rectangle holding both starts at (2,
  // 1) and is 2x2.
  EXPECT_EQ(gif.images[1].left, 2);
  EXPECT_EQ(gif.images[1].top, 1);
  EXPECT_EQ(gif.images[1].width, 2);
  EXPECT_EQ(gif.images[1].height, 2);
}

// A long run must not pile frames up in memory: they reach the file as they come.
TEST(GifRecording, FramesGoToTheFileAsTheyAreShown) {
  TempDir dir;
  // The fixed seed makes every run write the same noise, which barely compresses: 16000 pixels of
  // 4 bits come to about 8000 bytes a frame, some 160 KB in all.
  std::mt19937 noise(7);
  std::vector<std::uint8_t> pixels(160 * 100);
  auto colors = test_palette(16);
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  for (int i = 0; i < 20; ++i) {
    for (auto& p : pixels) p = static_cast<std::uint8_t>(noise() % 16);
    // One buffer is refilled for each frame, so its old contents are gone by the next call.
    ASSERT_TRUE(recorder->frame({pixels, 160, 100, colors, 1.0}, i / 60.0, error)) << error;
  }
  // Beside the run's lock, the temporary file that grows into the GIF.
  auto names = folder_names(dir.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], ".run.gif.lock");
  EXPECT_TRUE(names[1].starts_with(".run.gif.tmp-")) << names[1];
  // Measured before finish(), so the bytes must already have left memory. The bound is far below
  // the full 160 KB, which leaves room for output still buffered.
  EXPECT_GT(std::filesystem::file_size(dir.path() / names[1]), 20u * 1024);
  ASSERT_TRUE(recorder->finish(error)) << error;
  EXPECT_EQ(read_gif(dir.file("run.gif")).images.size(), 20u);
}

TEST(GifRecording, NoFrameShownMeansNoFile) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  // Finishing without a frame counts as success, and the lock and temporary file must be gone as
  // well.
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_TRUE(folder_names(dir.path()).empty());
}

}  // namespace
}  // namespace velmora::record
