// 100,000 frames of tumble: every frame draws on the page not shown and then
// shows the one it finished the frame before, so the two pages alternate
// for ever, and a drawn page holds nothing but the tiles' colours.
#include <gtest/gtest.h>

#include <algorithm>

#include <common/startup.h>
#include <tiles/tile_screen.h>
#include "tumble_program.h"
#include "velmora/graphics.h"
#include "velmora/testing.h"

namespace {

constexpr long passes = 100000;
// The drawn page's colours are checked this often.
constexpr long inspect_every = 1000;
constexpr std::uint8_t yellow = 14, magenta = 5;

TEST(TumbleSoak, PagesAlternateAndTheDrawnPageHoldsOnlyTheTilesColors) {
  velmora::testing::reset();
  RegisterDrivers();
  OpenTileScreen();
  SetUpTumble();
  for (long pass = 1; pass <= passes; ++pass) {
    Frame();
    const int active = velmora::testing::active_page();
    ASSERT_EQ(active, static_cast<int>((pass + 1) % 2)) << "after pass " << pass;
    ASSERT_EQ(velmora::testing::visual_page(), 1 - active) << "after pass " << pass;
    ASSERT_EQ(Page, 1 - active) << "after pass " << pass;
    if (pass % inspect_every != 0) continue;
    const auto pixels = velmora::testing::page_pixels(active);
    ASSERT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [](auto c) { return c == 0 || c == yellow || c == magenta; }))
        << "after pass " << pass;
  }
}

}  // namespace
