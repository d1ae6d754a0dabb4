// A polygon edge as the scanline fill steps it down the rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "velmora/core/canvas.h"

namespace velmora::core {

// Columns in 32.32 fixed point.
using Fixed = std::int64_t;

inline int column(Fixed x) { return static_cast<int>(x >> 32); }

// The columns start <= x < end an edge bounds a span by on one row. The span
// between two edges runs from the least start to the greatest end.
struct Bound {
  int start, end;
};

// Two bounds that move by the same step a row, each rounded up from its
// exact value: over the rows of any page their integer parts stay exact.
struct Track {
  Fixed lo, hi, step;

  Bound bound() const { return {column(lo), column(hi)}; }
  void advance() {
    lo += step;
    hi += step;
  }
};

struct FillEdge {
  // The edge from a to b (a.y != b.y), set on row y of its rows.
  FillEdge(Point16 a, Point16 b, int y, bool with_outline);

  int y_top, y_bottom;  // it crosses the rows y_top <= y < y_bottom
  int x_least, x_most;  // its end points' columns
  bool outlined;
  // On the current row it bounds a span by its outline's pixels, or without
  // an outline by its crossing's column alone (lo = hi).
  Track track;
  // The first column at or right of its crossing: the order of crossings
  // decides which edges pair up on a row. Kept only where more than two
  // edges cross a row; `crossing_row` is the row it was last set on.
  Fixed crossing;
  int crossing_row;
  int top_x, top_y, delta_x, delta_y;  // its top end and the way to its bottom end

  // A shallow edge's run reaches past its ends on its top and bottom rows.
  Bound bound_within_ends() const {
    const Bound b = track.bound();
    return {std::max(b.start, x_least), std::min(b.end, x_most + 1)};
  }
  // The crossing on row y, unless it was set there already.
  void cross_row(int y);
};

// Kept by the canvas so that filling does not allocate on every call.
struct FillScratch {
  std::vector<FillEdge> edges;
  std::vector<FillEdge*> active;  // the edges crossing the current row
};

}  // namespace velmora::core
