// Changed-region presents: a picture brought up to date from what changed
// is, pixel for pixel, the picture a full scale of the same frame gives,
// over real frames of the four programs.
#include "picture_updater.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "color_table.h"
#include "velmora/core/palette.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::backends::window {
namespace {

// Frames of a program as colour numbers of the 16-colour palette.
struct Frames {
  Size size{0, 0};
  std::vector<std::vector<std::uint8_t>> pages;
};

Frames recorded_frames(const char* program, int count) {
  Frames frames;
  std::string path = test_support::program_path(program);
  if (access(path.c_str(), X_OK) != 0) return frames;
  test_support::TempDir dir;
  test_support::ProcessOptions options;
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FRAMES", std::to_string(count)},
                 {"VELMORA_SEED", "7"}, {"VELMORA_RECORD", dir.file("%04d.png")}};
  auto result = test_support::run_process(path, options);
  EXPECT_EQ(result.exit_status, 0) << program << ": " << result.err;
  auto palette = core::default_palette(16);
  for (int i = 0;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    auto image = test_support::read_png(dir.file(name));
    if (!image) break;
    frames.size = {image->width, image->height};
    std::vector<std::uint8_t> pixels;
    for (const auto& p : image->pixels) {
      auto at = std::find(palette.begin(), palette.end(), core::Rgb{p.r, p.g, p.b});
      pixels.push_back(static_cast<std::uint8_t>(at - palette.begin()));
    }
    frames.pages.push_back(std::move(pixels));
  }
  return frames;
}

// The picture kept between updates, written by a PictureUpdater, against a
// picture scaled whole from every frame; and nothing that changed in the
// kept picture lies outside what the update said it wrote (only that is
// sent to the window).
TEST(PictureUpdater, ShowsExactlyWhatAFullScaleShowsOverEveryProgramsFrames) {
  const auto palette = core::default_palette(16);
  const ColorTable colors = argb_table(palette);
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) {
    SCOPED_TRACE(program);
    Frames frames = recorded_frames(program, 200);
    if (frames.pages.empty()) GTEST_SKIP() << program << " is not built";
    // The first window, a resize, full screen 1920 x 1080, and the first
    // window again after an expose.
    const Size sizes[] = {{1152, 864}, {1001, 777}, {1440, 1080}, {1152, 864}};
    const std::size_t stride = 1440;  // the widest picture
    std::vector<std::uint32_t> kept(stride * 1080, 0), before, whole(stride * 1080, 0);
    PictureUpdater updater;
    SharpBilinear full;
    std::size_t partial_updates = 0;
    for (std::size_t i = 0; i < frames.pages.size(); ++i) {
      const std::size_t phase = std::min<std::size_t>(3, i * 4 / frames.pages.size());
      if (phase == 3 && i * 4 / frames.pages.size() == 3 && (i - 1) * 4 / frames.pages.size() == 2)
        updater.invalidate();
      const Size target = sizes[phase];
      const Frame frame{frames.pages[i], frames.size.width, frames.size.height, palette, 1.0};
      before = kept;
      const std::vector<Rect>& written = updater.update(frame, colors.data(), target, kept.data(), stride);
      if (!updater.whole()) ++partial_updates;
      full.resize(frames.size, target);
      full.scale(frames.pages[i].data(), colors.data(), whole.data(), stride);
      int wrong = 0;
      const std::size_t row_bytes = target.width * sizeof(std::uint32_t);
      for (int y = 0; y < target.height && wrong < 3; ++y) {
        const std::size_t row = y * stride;
        if (std::memcmp(&kept[row], &whole[row], row_bytes) == 0 &&
            std::memcmp(&kept[row], &before[row], row_bytes) == 0)
          continue;
        for (int x = 0; x < target.width && wrong < 3; ++x) {
          const std::size_t at = y * stride + x;
          if (kept[at] != whole[at] && ++wrong)
            ADD_FAILURE() << "frame " << i << ": pixel " << x << "," << y << " is not what a full scale shows";
          if (kept[at] == before[at]) continue;
          bool inside = std::any_of(written.begin(), written.end(), [&](const Rect& r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
          });
          if (!inside && ++wrong)
            ADD_FAILURE() << "frame " << i << ": pixel " << x << "," << y << " changed outside what was sent";
        }
      }
      ASSERT_EQ(wrong, 0);
    }
    // Most frames are partial updates, or the test proved nothing.
    EXPECT_GT(partial_updates, frames.pages.size() / 2);
  }
}

}  // namespace
}  // namespace velmora::backends::window
