/*
 * Builds canvases for the core tests and turns their pixels into values that are easy to compare.
 * Text pictures go through get_pixel for a chosen region, while lit_pixels walks the active page's
 * buffer directly.
 */
#include "picture.h"

namespace velmora::core::testing {

Canvas make_canvas(int width, int height, int colors, int pages) {
  return Canvas(Mode{9, 0, width, height, colors, pages, 1.0, "test"});
}

std::string picture(const Canvas& canvas, int left, int top, int width, int height) {
  // The colour is the index into this string, so '.' must stay first and '#' sixteenth; colours
  // from 16 up would run past its end and print as '?'.
  static constexpr std::string_view digits = ".123456789abcde#";
  std::string text;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const int color = canvas.get_pixel(x, y);
      text += color < 16 ? digits[static_cast<std::size_t>(color)] : '?';
    }
    text += '\n';
  }
  return text;
}

std::string picture(const Canvas& canvas) {
  return picture(canvas, 0, 0, canvas.width(), canvas.height());
}

std::string rows(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::vector<std::pair<int, int>> lit_pixels(const Canvas& canvas) {
  std::vector<std::pair<int, int>> lit;
  const auto pixels = canvas.page(canvas.active_page());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    const int index = static_cast<int>(i);
    // The page is stored row by row: at width 16, index 35 is x = 35 % 16 = 3, y = 35 / 16 = 2.
    lit.emplace_back(index % canvas.width(), index / canvas.width());
  }
  return lit;
}

}  // namespace velmora::core::testing
