/*
 * Keeps one side of the grid full, shrinks the other to the picture's shape and halves what is
 * left over as margins.
 */
#include "cell_fit.h"

#include <algorithm>
#include <cmath>

namespace velmora::backends::terminal {

Area fit_picture(int columns, int rows, double unit_aspect, double shape) {
  if (columns <= 0 || rows <= 0 || !(unit_aspect > 0) || !(shape > 0)) return {0, 0, 0, 0};
  int width = columns;
  int height = rows;
  // The grid's own shape against the picture's: the narrower side decides.
  const double grid_shape = columns / (rows * unit_aspect);
  // 80 x 24 units, aspect 2, shape 4/3: 80 / 48 is wider, so width is 64, from column 8.
  if (grid_shape > shape)
    width = std::clamp(static_cast<int>(std::lround(rows * unit_aspect * shape)), 1, columns);
  else
    height = std::clamp(static_cast<int>(std::lround(columns / (shape * unit_aspect))), 1, rows);
  return {(columns - width) / 2, (rows - height) / 2, width, height};
}

}  // namespace velmora::backends::terminal
