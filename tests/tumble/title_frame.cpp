/*
 * Scans a recorded title frame from the top row down and returns the first thing wrong as text, or
 * an empty string. Each pixel that is not black must be white and lie in one of two text cells,
 * and both cells must have some.
 */
#include "title_frame.h"

#include <cstdlib>
#include <string>

namespace {

struct Cell {
  int left, top, right, bottom;
  // All four edges belong to the cell.
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A text of n 8 by 8 characters centred on (x, y), one pixel of slack around
// it for the rounding of the half width.
Cell CentredCell(int x, int y, int characters) {
  // Seven characters centred on (319, 174) have a half width of 28, so the cell covers x 290 to
  // 347 and y 169 to 178.
  const int half_width = 4 * characters, half_height = 4;
  return {x - half_width - 1, y - half_height - 1, x + half_width, y + half_height};
}

}  // namespace

std::string TitleFrameProblem(const velmora::test_support::RgbImage& image, int x, int y) {
  const velmora::test_support::RgbPixel black{0, 0, 0}, white{255, 255, 255};
  // The 7 and 10 are the lengths of the two texts. With 20 rows between the centres and cells 10
  // rows high, the cells cannot overlap, so no pixel could count for both.
  const Cell title = CentredCell(x, y, 7), credit = CentredCell(x, y + 20, 10);
  int in_title = 0, in_credit = 0;
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const auto p = image.at(col, row);
      if (p == black) continue;
      const std::string where = " at (" + std::to_string(col) + ", " + std::to_string(row) + ")";
      if (!(p == white)) return "a pixel not in colour 15" + where;
      if (title.contains(col, row))
        ++in_title;
      else if (credit.contains(col, row))
        ++in_credit;
      else
        return "a pixel outside both text lines" + where;
    }
  }
  // An entirely black frame passes the loop without complaint and is caught only here.
  if (in_title == 0) return "no title";
  if (in_credit == 0) return "no credit line";
  return {};
}
