// Changed-region presents: what changed between two pages, and a picture
// brought up to date from it that is, pixel for pixel, the picture a full
// scale of the same frame gives, over real frames of the four programs.
#include "changed_region.h"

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

// An 8 x 12 page of zeros with the pixels listed set to 5.
std::vector<std::uint8_t> page(std::initializer_list<std::pair<int, int>> set) {
  std::vector<std::uint8_t> pixels(8 * 12, 0);
  for (auto [x, y] : set) pixels[y * 8 + x] = 5;
  return pixels;
}

TEST(ChangedRects, RunsOfChangedRowsAsWideAsTheirChanges) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> after;
    std::vector<Rect> rects;
  } cases[] = {
      {"nothing", page({}), {}},
      {"one pixel", page({{3, 2}}), {{3, 2, 1, 1}}},
      {"two in a row", page({{1, 4}, {6, 4}}), {{1, 4, 6, 1}}},
      {"corners", page({{0, 0}, {7, 11}}), {{0, 0, 1, 1}, {7, 11, 1, 1}}},
      {"four rows apart: one", page({{2, 1}, {5, 6}}), {{2, 1, 4, 6}}},
      {"five rows apart: two", page({{2, 1}, {5, 7}}), {{2, 1, 1, 1}, {5, 7, 1, 1}}},
      {"a block", page({{1, 3}, {2, 3}, {1, 4}, {2, 4}}), {{1, 3, 2, 2}}},
  };
  const std::vector<std::uint8_t> before = page({});
  for (const auto& c : cases)
    EXPECT_EQ(changed_rects(before.data(), c.after.data(), {8, 12}), c.rects) << c.what;
}

TEST(ChangedRects, ChangesFarApartInTheSameRowsAreRectsOfTheirOwn) {
  // 100 columns: strips of 32 from 0, 32, 64 and 96.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> set;
    std::vector<Rect> rects;
  } cases[] = {
      {"two rocks side by side", {{3, 5}, {4, 6}, {70, 5}, {72, 7}}, {{3, 5, 2, 2}, {70, 5, 3, 3}}},
      {"across a strip's edge", {{30, 2}, {33, 2}}, {{30, 2, 1, 1}, {33, 2, 1, 1}}},
      {"the last, narrow strip", {{99, 9}}, {{99, 9, 1, 1}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> before(100 * 10, 0), after = before;
    for (auto [x, y] : c.set) after[y * 100 + x] = 3;
    EXPECT_EQ(changed_rects(before.data(), after.data(), {100, 10}), c.rects) << c.what;
  }
}

TEST(ChangedRects, ManyScatteredChangesBecomeOneRect) {
  std::vector<std::uint8_t> before(10 * 800, 0), after = before;
  for (int y = 0; y < 800; y += 6) after[y * 10 + y % 10] = 1;  // 134 runs to row 798, x 0 to 8
  EXPECT_EQ(changed_rects(before.data(), after.data(), {10, 800}), (std::vector<Rect>{{0, 0, 9, 799}}));
}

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
