/*
 * Checks from a table that fit_picture gives the largest centred area of whole cells that keeps a
 * picture's shape.
 */
#include "cell_fit.h"

#include <gtest/gtest.h>

namespace velmora::backends::terminal {
namespace {

// unit_aspect is a cell's height over its width, shape the picture's width over its height. In 160
// x 50 cells at 2.0 and 4:3, 50 rows allow 50 * 2 * 4 / 3 = 133 columns, and half of the 27 left
// over puts the area at column 13.
struct FitCase {
  const char* name;
  int columns, rows;
  double unit_aspect, shape;
  Area expected;
};

// Cells twice as tall as wide hold two square pixel rows each.
const FitCase fit_cases[] = {
    {"4:3 in 160 x 50 cells: full height, centred", 160, 50, 2.0, 4.0 / 3.0, {13, 0, 133, 50}},
    {"4:3 in 80 x 24 cells", 80, 24, 2.0, 4.0 / 3.0, {8, 0, 64, 24}},
    {"4:3 in a tall terminal: full width, centred", 80, 50, 2.0, 4.0 / 3.0, {0, 10, 80, 30}},
    {"640 x 350 with square pixels", 160, 50, 2.0, 640.0 / 350.0, {0, 3, 160, 44}},
    {"cells as tall as wide", 100, 50, 1.0, 4.0 / 3.0, {16, 0, 67, 50}},
    {"4:3 in 1000 x 700 pixels", 1000, 700, 1.0, 4.0 / 3.0, {33, 0, 933, 700}},
    {"one cell", 1, 1, 2.0, 4.0 / 3.0, {0, 0, 1, 1}},
    {"a very wide picture keeps a row", 80, 24, 2.0, 1000.0, {0, 11, 80, 1}},
    {"no columns", 0, 24, 2.0, 4.0 / 3.0, {0, 0, 0, 0}},
    {"no rows", 80, 0, 2.0, 4.0 / 3.0, {0, 0, 0, 0}},
};

// Sizes round to the nearest cell, 43.75 rows to 44, but 0.04 rows still become 1. Only a terminal
// without rows or columns gives an empty area.
TEST(CellFit, ThePictureKeepsItsShapeAndIsCentred) {
  for (const FitCase& c : fit_cases) {
    const Area got = fit_picture(c.columns, c.rows, c.unit_aspect, c.shape);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << got.column << "," << got.row << " "
                               << got.columns << " x " << got.rows;
  }
}

}  // namespace
}  // namespace velmora::backends::terminal
