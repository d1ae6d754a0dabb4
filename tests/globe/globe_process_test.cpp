/*
 * Runs the built globe program as a child process, steered by settings for frame count, recording,
 * seed and adapter. The tests judge it from outside, by its exit status, its output streams and
 * the PNG files it records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "title_frame.h"
#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace {

using namespace velmora::test_support;

ProcessResult RunGlobe(const Settings& settings) { return run_headless(program_path("globe"), {}, settings); }

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GlobeProcess, StartUpFrameIsTheTitleInTheDetectedMode) {
  TempDir dir;
  const ProcessResult r = RunGlobe({{"VELMORA_FRAMES", "0"}, {"VELMORA_RECORD", dir.file("out/%d.png")}});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  std::string error;
  // With zero frames requested, the start-up picture is still recorded, and %d in the file name
  // becomes 0.
  const auto frame = read_png(dir.file("out/0.png"), &error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 480);
  EXPECT_EQ(TitleFrameProblem(*frame, 319, 239), "");
}

TEST(GlobeProcess, WithoutAnAdapterEndsWithTheLibrarysOneLineError) {
  const ProcessResult r = RunGlobe({{"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  // This guard is needed because for an empty string both find and size() - 1 give npos, and the
  // next check would pass.
  ASSERT_FALSE(r.err.empty());
  // The first newline must also be the last character, which means exactly one complete line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(GlobeProcess, ASeedRepeatsExactlyAndAnotherDiffers) {
  TempDir dir;
  std::vector<std::string> last;
  for (const char* seed : {"4", "4", "5"}) {
    // Numbering by run rather than by seed keeps the two runs with seed 4 in separate files.
    const std::string file = dir.file("run" + std::to_string(last.size()) + ".png");
    const ProcessResult r =
        RunGlobe({{"VELMORA_SEED", seed}, {"VELMORA_FRAMES", "150"}, {"VELMORA_RECORD", file}});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    last.push_back(Contents(file));
    std::string error;
    const auto image = read_png(file, &error);
    ASSERT_TRUE(image) << error;
    int set = 0;
    for (const auto& p : image->pixels) set += !(p == RgbPixel{0, 0, 0});
    EXPECT_GT(set, 0) << "seed " << seed;
    // The limit is one pixel for each of the 70 dots; fewer show when dots are dark or share a
    // point.
    EXPECT_LE(set, 70) << "seed " << seed;
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both files.
  EXPECT_TRUE(last[0] == last[1]) << "seed 4 twice";
  EXPECT_FALSE(last[0] == last[2]) << "seeds 4 and 5";
}

}  // namespace
