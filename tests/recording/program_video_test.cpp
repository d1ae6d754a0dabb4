// Each program recorded as an MP4 and as every frame's PNG in two runs of the
// same seed: the video holds the same frames, each for as long as the
// virtual clock showed it, at twice the page's size and at least 40 dB.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/recorded_animation.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora {
namespace {

using test_support::AnimationFrame;
using test_support::Settings;

constexpr int frames_asked = 90;
constexpr double title_seconds = 2.5;
constexpr double tick = 1.0 / 90000;

struct ProgramCase {
  const char* name;
  int page_width, page_height;
};

class ProgramVideo : public ::testing::TestWithParam<ProgramCase> {};

std::string png_name(const test_support::TempDir& dir, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frames/%04d.png", index);
  return dir.file(name);
}

TEST_P(ProgramVideo, HoldsTheHeadlessFramesOfTheSameSeedForTheirTimes) {
  const ProgramCase& c = GetParam();
  test_support::TempDir dir;
  std::filesystem::create_directory(dir.path() / "frames");
  const Settings common{{"VELMORA_FPS", "60"}, {"VELMORA_SEED", "11"},
                        {"VELMORA_FRAMES", std::to_string(frames_asked)}};
  for (const std::string& record : std::vector<std::string>{dir.file("run.mp4"), dir.file("frames/%04d.png")}) {
    Settings settings = common;
    settings.emplace_back("VELMORA_RECORD", record);
    const auto run = test_support::run_headless(test_support::program_path(c.name), {}, settings);
    ASSERT_EQ(run.exit_status, 0) << record << ": " << run.err;
  }
  int pngs = 0;
  while (std::filesystem::exists(png_name(dir, pngs))) ++pngs;
  ASSERT_GT(pngs, frames_asked);

  std::string error;
  int index = 0;
  const auto file = test_support::read_mp4(
      dir.file("run.mp4"),
      [&](const AnimationFrame& frame) {
        const auto page = test_support::read_png(png_name(dir, index));
        if (page) {
          EXPECT_GE(test_support::psnr(*page, frame.picture), 40.0) << "frame " << index;
        } else {
          ADD_FAILURE() << "frame " << index << " has no page";
        }
        // The title stays for its delay, every frame after it one period.
        EXPECT_NEAR(frame.length, index == 0 ? title_seconds : 1.0 / 60, 2 * tick) << "frame " << index;
        ++index;
        return true;
      },
      error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->frames, pngs);
  EXPECT_EQ(index, pngs);
  EXPECT_EQ(file->video_width, 2 * c.page_width);
  EXPECT_EQ(file->video_height, 2 * c.page_height);
  EXPECT_NEAR(file->duration, title_seconds + (pngs - 1) / 60.0, 2 * tick);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramVideo,
                         ::testing::Values(ProgramCase{"rockfield", 640, 480}, ProgramCase{"lattice", 640, 480},
                                           ProgramCase{"tumble", 640, 350}, ProgramCase{"globe", 640, 480}),
                         [](const auto& program) { return std::string(program.param.name); });

}  // namespace
}  // namespace velmora
