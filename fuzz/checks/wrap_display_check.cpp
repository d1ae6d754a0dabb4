// Lines on a wrap-around display: every pixel lands on the display (never
// beside it on the screen), and the pixels are exactly those of the line on
// an unbounded plane, each folded back onto the display, whichever way the
// display draws them.
#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <string>
#include <utility>
#include <vector>

#include <displays/displays.h>
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// Keeps the unfolded points a line plots; a subclass, so it gets every pixel.
class TracedDisplay final : public Wrap_Raster_Display {
 public:
  TracedDisplay() : Wrap_Raster_Display("traced", 0, 0) {}
  void Plot(int x, int y, int) override { points.emplace_back(x, y); }
  std::vector<std::pair<int, int>> points;
};

// The fold of the display's own rule: the remainder of the 16-bit sum.
int fold(int coordinate, int size) {
  return static_cast<std::int16_t>(static_cast<std::int16_t>(coordinate + size) % size);
}

struct Displays {
  TracedDisplay* traced;
  Wrap_Raster_Display* drawn;
};

// Made once: opening graphics for every input would cost most of the time.
Displays displays() {
  static const Displays made = [] {
    velmora::testing::Options options;
    options.copy_shown = false;
    options.record_poly_calls = false;
    velmora::testing::reset(options);
    auto* traced = new TracedDisplay;
    auto* drawn = new Wrap_Raster_Display("drawn", 0, 0);  // opens graphics again: the one it draws on
    return Displays{traced, drawn};
  }();
  return made;
}

int coordinate(ByteReader& in, int size) {
  switch (in.small_below(5)) {
    case 0: return in.i16();  // anywhere, the 16-bit range's ends included
    case 1: return static_cast<int>(in.byte()) - 128 + (in.small_below(2) ? 0 : size);  // near an edge
    case 2: {  // on an edge or just past it, where folding starts
      const int edges[] = {-size - 1, -size, -1, 0, size - 1, size, size + 1, 2 * size};
      return edges[in.small_below(8)];
    }
    default: return in.below(size);
  }
}

}  // namespace

Finding check_wrap_display(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  const Displays d = displays();
  const int screen_width = getmaxx() + 1, screen_height = getmaxy() + 1;
  const int width = 1 + in.below(screen_width), height = 1 + in.below(screen_height);
  d.traced->width(width);
  d.traced->height(height);
  d.drawn->width(width);
  d.drawn->height(height);
  cleardevice();
  static std::vector<std::uint8_t> expected;  // a flag a screen pixel, kept from input to input
  expected.assign(static_cast<std::size_t>(screen_width) * screen_height, 0);
  for (int line = 0; line < 6 && !in.empty(); ++line) {
    const int x1 = coordinate(in, width), y1 = coordinate(in, height);
    const int x2 = coordinate(in, width), y2 = coordinate(in, height);
    d.traced->points.clear();
    d.traced->Draw_Line(x1, y1, x2, y2, 15);
    d.drawn->Draw_Line(x1, y1, x2, y2, 15);
    for (const auto& [x, y] : d.traced->points) {
      const int fx = fold(x, width), fy = fold(y, height);
      // A negative fold is off the screen; a fold past the screen would be a
      // fault of this check's own.
      if (fx >= 0 && fy >= 0 && fx < screen_width && fy < screen_height)
        expected[static_cast<std::size_t>(fy) * screen_width + fx] = 1;
    }
  }
  const std::vector<std::uint8_t> page = velmora::testing::page_pixels(0);
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * screen_width + x;
      const bool set = page[i] != 0;
      if (set && (x >= width || y >= height))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") off a " + std::to_string(width) + "x" +
               std::to_string(height) + " display";
      if (set != (expected[i] != 0))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + (set ? ") drawn" : ") missing") +
               " on a " + std::to_string(width) + "x" + std::to_string(height) + " display";
    }
  return std::nullopt;
}

}  // namespace velmora::fuzz
