// MP4s decoded with libavformat and libavcodec: the stream every player
// takes, each frame's time, and each frame scaled back against the page.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "velmora/core/palette.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/recorded_animation.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::record {
namespace {

using test_support::AnimationFrame;
using test_support::RgbImage;
using test_support::TempDir;
using test_support::VideoFile;
using testing::folder_names;
using testing::Picture;

// The frame as RGB, as a viewer would show the page.
RgbImage rgb_of(const core::Frame& frame) {
  // One RGB pixel per page pixel, looked up in the frame's palette. The pixel aspect is not
  // applied, so the image keeps the page's size for the comparison.
  RgbImage image{frame.width, frame.height, {}};
  for (const std::uint8_t pixel : frame.pixels) {
    const core::Rgb c = frame.palette[pixel];
    image.pixels.push_back({c.r, c.g, c.b});
  }
  return image;
}

// As in the GIF tests, the time is a point on the run's clock; a frame lasts until the next one's
// time.
struct Shown {
  core::Frame frame;
  double seconds;
};

struct Decoded {
  VideoFile file;
  std::vector<AnimationFrame> frames;
};

// Records the frames, finishes the file and decodes it again. A given end time sets how long the
// last frame lasts; std::nullopt leaves that to the recorder. Failures are reported by EXPECT and
// give an empty or partly filled Decoded, so tests assert the frame count before indexing.
Decoded record_mp4(const TempDir& dir, const std::vector<Shown>& frames, std::optional<double> until) {
  std::string error;
  auto recorder = Recorder::open(dir.file("run.mp4"), error);
  EXPECT_NE(recorder, nullptr) << error;
  if (!recorder) return {};
  for (const auto& shown : frames) EXPECT_TRUE(recorder->frame(shown.frame, shown.seconds, error)) << error;
  // Has to come before finish(), which completes the file.
  if (until) recorder->shown_until(*until);
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"run.mp4"});
  Decoded decoded;
  auto file = test_support::read_mp4(
      dir.file("run.mp4"), [&](const AnimationFrame& frame) { decoded.frames.push_back(frame); return true; }, error);
  EXPECT_TRUE(file) << error;
  if (file) decoded.file = *file;
  return decoded;
}

// One-pixel lines of every colour of the 16 on black, and a checkerboard of
// colours beside them: what 4:2:0 at the page's own size cannot keep.
std::vector<std::uint8_t> thin_lines(int width, int height, int shift) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t& p = pixels[static_cast<std::size_t>(y * width + x)];
      // Lights every third column of the left half in colours 1 to 15, never the black 0, with a
      // new colour every 8 rows: shift 0, x = 3, y = 8 gives 1 + (1 + 1) % 15 = 3.
      if (x < width / 2 && (x + shift) % 3 == 0) p = static_cast<std::uint8_t>(1 + (x / 3 + y / 8) % 15);
      // Odd squares of the checkerboard get 14, the others a changing colour: at width 64 and
      // shift 0, (32, 0) gives 1 + 16 % 15 = 2 and (33, 0) gives 14. Raising the shift by one
      // swaps the squares.
      if (x >= width / 2) p = static_cast<std::uint8_t>((x + y + shift) % 2 ? 14 : 1 + (x / 2 + y) % 15);
    }
  return pixels;
}

TEST(Mp4Recording, APlayableStreamWithEveryFrameAsDrawnAndTimed) {
  TempDir dir;
  const auto colors = core::default_palette(16);
  std::vector<std::vector<std::uint8_t>> pages;
  // Shifts 0 and 3 put the lines in the same columns, but their checkerboards are swapped, so all
  // four pages differ.
  for (int shift = 0; shift < 4; ++shift) pages.push_back(thin_lines(64, 48, shift));
  std::vector<Shown> frames;
  const double times[] = {0.0, 2.5, 2.6, 2.75};
  for (int i = 0; i < 4; ++i) frames.push_back({{pages[i], 64, 48, colors, 1.0}, times[i]});
  const auto decoded = record_mp4(dir, frames, 3.0);

  const VideoFile& file = decoded.file;
  EXPECT_NE(file.container.find("mp4"), std::string::npos) << file.container;
  EXPECT_EQ(file.codec, "h264");
  EXPECT_EQ(file.pixel_format, "yuv420p");
  // The video is twice the page each way. 4:2:0 keeps one colour sample per 2x2 block, so after
  // doubling each page pixel has a sample of its own, and one-pixel lines keep their colours.
  EXPECT_EQ(file.video_width, 128);
  EXPECT_EQ(file.video_height, 96);
  EXPECT_EQ(file.aspect_num, file.aspect_den);
  EXPECT_TRUE(file.limited_range);
  EXPECT_TRUE(file.bt709);
  EXPECT_TRUE(file.index_first);
  EXPECT_NEAR(file.duration, 3.0, 1e-3);
  ASSERT_EQ(decoded.frames.size(), 4u);
  // Gaps between the times above; the last frame runs from 2.75 to the end given to record_mp4(),
  // 3.0, hence 0.25.
  const double lengths[] = {2.5, 0.1, 0.15, 0.25};
  for (int i = 0; i < 4; ++i) {
    const AnimationFrame& shown = decoded.frames[i];
    EXPECT_NEAR(shown.start, times[i], 1e-6) << "frame " << i;
    EXPECT_NEAR(shown.length, lengths[i], 1e-6) << "frame " << i;
    // Encoding loses a little, so the pictures are compared by signal-to-noise ratio: 40 dB at a
    // peak of 255 allows a root mean square error of about 2.55 per channel.
    EXPECT_GE(test_support::psnr(rgb_of(frames[i].frame), shown.picture), 40.0) << "frame " << i;
  }
}

// The pixel aspect passed in is height over width, while the expected fraction is width over
// height, so the two are reciprocals: 2.4 becomes 5/12, and 1.3714 becomes 35/48.
struct ShapeCase {
  const char* name;
  int width, height;
  double pixel_aspect;
  int aspect_num, aspect_den;  // a video pixel's width to its height
};

class Mp4PixelShape : public ::testing::TestWithParam<ShapeCase> {};

// Shown by the aspect flag, every mode is as wide as on its monitor.
TEST_P(Mp4PixelShape, TheStreamsAspectFlagGivesThePixelsShape) {
  const ShapeCase& c = GetParam();
  TempDir dir;
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height, 1);
  const auto decoded = record_mp4(dir, {{{pixels, c.width, c.height, core::default_palette(16), c.pixel_aspect}, 0}},
                                  std::nullopt);
  // The frame is doubled equally in both directions whatever the pixel's shape; only the aspect
  // flag carries the shape, so no picture is stretched.
  EXPECT_EQ(decoded.file.video_width, 2 * c.width);
  EXPECT_EQ(decoded.file.video_height, 2 * c.height);
  EXPECT_EQ(decoded.file.aspect_num, c.aspect_num);
  EXPECT_EQ(decoded.file.aspect_den, c.aspect_den);
}

// The pages are smaller than the modes they are named after. The shape comes from the aspect value
// alone, so 64x36 with the 640x350 aspect must still give 35:48.
INSTANTIATE_TEST_SUITE_P(Modes, Mp4PixelShape,
                         ::testing::Values(ShapeCase{"square", 64, 48, 1.0, 1, 1},
                                           ShapeCase{"ega_640x350", 64, 36, (3.0 / 350) / (4.0 / 640), 35, 48},
                                           ShapeCase{"cga_640x200", 64, 20, 2.4, 5, 12}),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(Mp4Recording, AFrameShownForNoTimeIsLeftOut) {
  TempDir dir;
  const auto colors = core::default_palette(16);
  const auto a = thin_lines(32, 16, 0), b = thin_lines(32, 16, 1), c = thin_lines(32, 16, 2);
  // The middle page starts and ends at 1.5, so it gets no frame, whereas a GIF keeps such a
  // picture with delay 0. The first frame's time, 1.0, becomes zero in the file, which puts the
  // third page at 0.5 and the end at 1.0.
  const auto decoded = record_mp4(dir, {{{a, 32, 16, colors, 1.0}, 1.0},
                                        {{b, 32, 16, colors, 1.0}, 1.5},
                                        {{c, 32, 16, colors, 1.0}, 1.5}},
                                  2.0);
  ASSERT_EQ(decoded.frames.size(), 2u);
  EXPECT_GE(test_support::psnr(rgb_of({c, 32, 16, colors, 1.0}), decoded.frames[1].picture), 40.0);
  EXPECT_NEAR(decoded.frames[1].start, 0.5, 1e-6);
  EXPECT_NEAR(decoded.file.duration, 1.0, 1e-3);
}

TEST(Mp4Recording, TheLastFrameLastsASixtiethUnlessTheRunSaysHowLong) {
  TempDir dir;
  const auto colors = core::default_palette(16);
  const auto a = thin_lines(32, 16, 0);
  // Both frames show the same page but are not merged. With no end given, the second lasts 1/60 s
  // and the file about 0.5167 s.
  const auto alone = record_mp4(dir, {{{a, 32, 16, colors, 1.0}, 0.0}, {{a, 32, 16, colors, 1.0}, 0.5}},
                                std::nullopt);
  ASSERT_EQ(alone.frames.size(), 2u);
  EXPECT_NEAR(alone.frames[1].length, 1 / 60.0, 1e-4);
  EXPECT_NEAR(alone.file.duration, 0.5 + 1 / 60.0, 1e-3);
}

TEST(Mp4Recording, AFrameOfAnotherSizeIsPlacedTopLeft) {
  TempDir dir;
  auto colors = core::default_palette(16);
  const std::vector<std::uint8_t> big(32 * 16, 15), small(16 * 8, 4);
  const auto decoded = record_mp4(dir, {{{big, 32, 16, colors, 1.0}, 0.0}, {{small, 16, 8, colors, 1.0}, 0.1}},
                                  std::nullopt);
  ASSERT_EQ(decoded.frames.size(), 2u);
  // Outside the small page the frame must be colour 0, not the 15 that the first page left there,
  // so the expected picture starts out all zero.
  std::vector<std::uint8_t> expected(32 * 16, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) expected[static_cast<std::size_t>(y * 32 + x)] = 4;
  EXPECT_GE(test_support::psnr(rgb_of({expected, 32, 16, colors, 1.0}), decoded.frames[1].picture), 40.0);
}

TEST(Mp4Recording, NoFrameShownMeansNoFile) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("run.mp4"), error);
  ASSERT_NE(recorder, nullptr) << error;
  // Finishing an empty recording succeeds and leaves no lock, temporary file or empty MP4 in the
  // folder.
  EXPECT_TRUE(recorder->finish(error)) << error;
  EXPECT_TRUE(folder_names(dir.path()).empty());
}

}  // namespace
}  // namespace velmora::record
