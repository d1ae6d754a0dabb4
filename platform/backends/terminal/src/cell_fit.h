// Where the picture goes on a grid of cells (or pixels): as large as fits
// with the picture's shape on its monitor, centred.
#pragma once

namespace velmora::backends::terminal {

struct Area {
  int column, row, columns, rows;
  friend bool operator==(const Area&, const Area&) = default;
};

// The picture of shape (width / height on its monitor) on a grid of
// columns x rows units, each unit_aspect times taller than wide. At least
// one unit each way; an empty grid gives an empty area.
Area fit_picture(int columns, int rows, double unit_aspect, double shape);

}  // namespace velmora::backends::terminal
