// The square of a frame an icon is made from: around what was drawn, with
// its margin, never outside the page.
#include "icon_square.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::desktop {
namespace {

// x and y are the top left pixel; the block ends before x + width and y + height.
struct Drawn {
  int x, y, width, height;  // a block of colour 1
};

struct Case {
  const char* what;
  int width, height, smallest;
  std::vector<Drawn> drawn;
  Square square;
};

TEST(IconSquare, FramesWhatWasDrawnInsideThePage) {
  // The block case, worked: the longer side is 160 and an eighth of it is 20, so the side is 160 +
  // 2 * 20 = 200, and centred on (280, 140) it starts at (180, 40). In the corner case a 64-pixel
  // square centred on the block would pass the right and top edges, so it moves to x = 640 - 64 =
  // 576 and y = 0.
  const Case cases[] = {
      {"nothing drawn: the centre", 640, 480, 64, {}, {288, 208, 64}},
      {"one dot: the smallest square around it", 640, 480, 64, {{100, 100, 1, 1}}, {68, 68, 64}},
      {"a block with an eighth of its size on each side", 640, 480, 16, {{200, 100, 160, 80}}, {180, 40, 200}},
      {"spread out: the page's height at most", 640, 480, 64, {{0, 0, 1, 1}, {639, 479, 1, 1}}, {80, 0, 480}},
      {"in a corner: pushed inside the page", 640, 350, 64, {{636, 2, 2, 2}}, {576, 0, 64}},
      {"at the left edge", 640, 480, 64, {{0, 300, 4, 40}}, {0, 288, 64}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> page(static_cast<std::size_t>(c.width) * c.height, 0);
    for (const auto& block : c.drawn)
      for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x) page[static_cast<std::size_t>(y) * c.width + x] = 1;
    const Square got = icon_square(page, c.width, c.height, c.smallest);
    EXPECT_EQ(got, c.square) << c.what << ": got " << got.x << "," << got.y << " side " << got.side;
  }
}

}  // namespace
}  // namespace velmora::desktop
