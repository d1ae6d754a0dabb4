#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "segment.h"
#include "span_fill.h"
#include "styles.h"
#include "velmora/core/canvas.h"

namespace velmora::core {
namespace {

// How the line-style outline relates to the fill: a solid thin one is
// exactly the fill's own outline, painted over in the line colour.
enum class OutlineKind { over_fill_outline, separate };
struct OutlineInk {
  OutlineKind kind;
  std::uint8_t color;
};

// The fill style resolved for one call: one colour, or a pattern whose zero
// bits give colour 0.
struct Ink {
  std::uint8_t color;
  const FillPattern* rows;  // nullptr: every pixel in `color`

  std::uint8_t at(int x, int y) const {
    const unsigned bits = (*rows)[static_cast<std::size_t>(y & 7)];
    return ((bits >> (7 - (x & 7))) & 1u) ? color : std::uint8_t{0};
  }
};

Ink resolve_ink(const DrawSettings& settings, std::uint8_t color) {
  // The settings are open to callers: a style out of range fills solidly.
  const FillStyle style = static_cast<int>(settings.fill_style) < fill_style_count
                              ? settings.fill_style
                              : FillStyle::solid;
  const FillPattern& rows =
      style == FillStyle::user ? settings.user_fill : fill_pattern_of(style);
  const auto all = [&rows](std::uint8_t value) {
    return std::all_of(rows.begin(), rows.end(), [value](std::uint8_t r) { return r == value; });
  };
  if (all(0xFF)) return Ink{color, nullptr};
  if (all(0x00)) return Ink{0, nullptr};
  return Ink{color, &rows};
}

// Callers clip: 0 <= first <= last < width.
template <bool solid>
[[gnu::always_inline]] inline void fill_span(std::uint8_t* row, int y, int first, int last,
                                             const Ink& ink) {
  if constexpr (solid) {
    fill_bytes(row + first, static_cast<std::size_t>(last - first + 1), ink.color);
  } else {
    for (int x = first; x <= last; ++x) row[x] = ink.at(x, y);
  }
}

template <class Int>
Int floor_div(Int numerator, Int denominator) {  // denominator > 0
  Int quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

// --- Where an edge crosses a row, for the even-odd rule ----------------------

// Moves an edge's crossing down by `rows` rows (exact, any distance).
void advance(FillEdge& edge, int rows) {
  if (rows == 0 || (edge.step == 0 && edge.step_rest == 0)) return;
  const std::int64_t dx = static_cast<std::int64_t>(edge.step) * edge.height + edge.step_rest;
  const std::int64_t moved = static_cast<std::int64_t>(rows) * dx + edge.x_rest;
  const std::int64_t whole = floor_div<std::int64_t>(moved, edge.height);
  edge.x += static_cast<int>(whole);
  edge.x_rest = static_cast<int>(moved - whole * edge.height);
}

void step(FillEdge& edge) {
  edge.x += edge.step;
  edge.x_rest += edge.step_rest;
  if (edge.x_rest >= edge.height) {
    edge.x_rest -= edge.height;
    ++edge.x;
  }
}

// The crossing is stepped only on the rows that need it.
void cross_row(FillEdge& edge, int y) {
  const int rows = y - edge.crossing_row;
  if (rows == 1) {
    step(edge);
  } else {
    advance(edge, rows);
  }
  edge.crossing_row = y;
}

bool crosses_left_of(const FillEdge& a, const FillEdge& b) {
  if (a.x != b.x) return a.x < b.x;
  return static_cast<std::int64_t>(a.x_rest) * b.height <
         static_cast<std::int64_t>(b.x_rest) * a.height;
}

// The crossings change order only where edges cross, so the list stays
// nearly sorted from row to row.
void sort_by_crossing(std::vector<FillEdge*>& edges) {
  for (std::size_t i = 1; i < edges.size(); ++i) {
    FillEdge* edge = edges[i];
    std::size_t j = i;
    for (; j > 0 && crosses_left_of(*edge, *edges[j - 1]); --j) edges[j] = edges[j - 1];
    edges[j] = edge;
  }
}

// Cheap for the few edges of most polygons; std::sort beyond.
void sort_by_top(std::vector<FillEdge*>& edges) {
  const auto higher = [](const FillEdge* a, const FillEdge* b) { return a->y_top < b->y_top; };
  if (edges.size() > 16) {
    std::sort(edges.begin(), edges.end(), higher);
    return;
  }
  for (std::size_t i = 1; i < edges.size(); ++i) {
    FillEdge* edge = edges[i];
    std::size_t j = i;
    for (; j > 0 && higher(edge, edges[j - 1]); --j) edges[j] = edges[j - 1];
    edges[j] = edge;
  }
}

// --- The line drawer's pixels of an edge, row by row --------------------------
//
// The line drawer puts the pixel at major step i at minor offset
// floor((2 i rise + length - 1) / (2 length)). Along y (|dx| < dy) that is one
// pixel a row; along x it is the run of steps whose offset is the row's. Both
// ends of a row's run are floor((c + j s) / d) for the row j below the top, so
// each steps like a crossing. The formulas overshoot the edge's own columns
// on its two end rows only, where the run is clamped to them.

void set_run(FillEdge& edge, int den, int step, int step_rest) {
  edge.run_den = den;
  edge.run_step = step;
  edge.run_step_rest = step_rest;
}

void set_crossing(FillEdge& edge, int x_top, int step, int step_rest) {
  edge.step = step;
  edge.step_rest = step_rest;
  edge.x = x_top;
  edge.x_rest = 0;
  edge.crossing_row = edge.y_top;
}

// Built in place: the record is large, and copies of it stall on the
// stores that wrote it. One division at most: every other quotient follows
// from length / rise.
void make_edge(FillEdge& edge, Point16 a, Point16 b) {
  const Point16 top = a.y < b.y ? a : b;
  const Point16 bottom = a.y < b.y ? b : a;
  edge.y_top = top.y;
  edge.y_bottom = bottom.y;
  edge.rises = a.y > b.y;
  edge.x_min = std::min(a.x, b.x);
  edge.x_max = std::max(a.x, b.x);
  const int dx = bottom.x - top.x;
  const int dy = bottom.y - top.y;
  const int run = dx < 0 ? -dx : dx;
  if (dy == 0) {  // one run on its one row; never crossed
    set_run(edge, 1, 0, 0);
    edge.first = edge.x_min;
    edge.last = edge.x_max;
    edge.height = 1;
    set_crossing(edge, edge.x_min, 0, 0);
    return;
  }
  edge.height = dy;
  if (run < dy) {
    // Along y, from the top: x = top.x + floor((c + j s) / (2 dy)) with
    // |s| = 2 run < 2 dy, so every quotient is 0 or -1.
    const int length = dy;
    if (dx >= 0) {
      set_run(edge, 2 * length, 0, 2 * run);
      edge.first_rest = length - 1;
      set_crossing(edge, top.x, 0, dx);
    } else {
      set_run(edge, 2 * length, -1, 2 * (length - run));
      edge.first_rest = length;
      set_crossing(edge, top.x, -1, dx + dy);
    }
    edge.first = top.x;
    edge.last = top.x;
    edge.last_rest = edge.first_rest;
    return;
  }
  // Along x: the steps from the left end whose offset is the row's, with
  // length = q rise + m.
  const int length = run, rise = dy;
  const int q = length / rise, m = length % rise;
  const int carry = m > 0 ? 1 : 0;
  if (dx >= 0) {
    set_run(edge, 2 * rise, q, 2 * m);
    set_crossing(edge, top.x, q, m);
  } else {
    set_run(edge, 2 * rise, -q - carry, carry * 2 * (rise - m));
    set_crossing(edge, top.x, -q - carry, carry * (rise - m));
  }
  // floor(length / (2 rise)) and its rest give both ends on the top row:
  // last = top.x + floor(length / (2 rise)), first = top.x + floor((2 rise - length) / (2 rise)).
  const int half_q = q / 2;
  const int half_rest = (q % 2) * rise + m;
  edge.last = top.x + half_q;
  edge.last_rest = half_rest;
  edge.first = top.x + (half_rest == 0 ? 1 - half_q : -half_q);
  edge.first_rest = half_rest == 0 ? 0 : 2 * rise - half_rest;
}

[[gnu::always_inline]] inline void step_run_end(int& whole, int& rest, int step, int step_rest,
                                                int den) {
  whole += step;
  rest += step_rest;
  if (rest >= den) {
    rest -= den;
    ++whole;
  }
}
void step_run(FillEdge& edge) {
  step_run_end(edge.first, edge.first_rest, edge.run_step, edge.run_step_rest, edge.run_den);
  step_run_end(edge.last, edge.last_rest, edge.run_step, edge.run_step_rest, edge.run_den);
}

// Moves the run down by `rows` rows at once (an edge joining below its top).
void advance_run(FillEdge& edge, int rows) {
  const std::int64_t per_row =
      static_cast<std::int64_t>(edge.run_step) * edge.run_den + edge.run_step_rest;
  const auto move = [&](int& whole, int& rest) {
    const std::int64_t moved = rest + per_row * rows;
    const std::int64_t q = floor_div<std::int64_t>(moved, edge.run_den);
    whole += static_cast<int>(q);
    rest = static_cast<int>(moved - q * edge.run_den);
  };
  move(edge.first, edge.first_rest);
  move(edge.last, edge.last_rest);
}

FillRun run_of(const FillEdge& edge) {
  return {std::max(edge.first, edge.x_min), std::min(edge.last, edge.x_max)};
}

// --- Rows ------------------------------------------------------------------------

template <bool solid>
[[gnu::always_inline]] inline void write_run(const Surface& surface, std::uint8_t* row, int y,
                                             FillRun run, const Ink& ink) {
  const int first = std::max(run.first, 0);
  const int last = std::min(run.last, surface.width - 1);
  if (first <= last) fill_span<solid>(row, y, first, last, ink);
}

// Any row. The pixels strictly between two successive crossings, together
// with the outline pixels of those two edges on the row, are one run: each
// edge's pixels on a row include the one nearest its crossing. Edges that
// touch the row without crossing it (ending there, or lying along it) add
// their own runs. Runs that overlap are written twice with the same values.
template <bool solid>
void fill_row(const Surface& surface, const Ink& ink, int y, std::vector<FillEdge*>& active) {
  int crossing = 0;
  for (const FillEdge* edge : active) crossing += edge->y_bottom > y ? 1 : 0;
  // Two crossings pair up in either order.
  if (crossing > 2) {
    for (FillEdge* edge : active) cross_row(*edge, y);
    sort_by_crossing(active);
  }
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  bool open = false;
  FillRun pair{};
  for (const FillEdge* edge : active) {
    const FillRun run = run_of(*edge);
    if (edge->y_bottom == y) {
      write_run<solid>(surface, row, y, run, ink);
    } else if (!open) {
      pair = run;
      open = true;
    } else {
      write_run<solid>(surface, row, y,
                       {std::min(pair.first, run.first), std::max(pair.last, run.last)}, ink);
      open = false;
    }
  }
}

// Whether edges sorted by their crossings on this row are still in that order
// `rows` rows further down. Straight edges that are in order at both ends of
// a stretch of rows are in order all through it.
bool order_holds(const std::vector<FillEdge*>& sorted, int rows) {
  FillEdge previous{};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    FillEdge edge = *sorted[i];
    advance(edge, rows);
    if (i > 0 && crosses_left_of(edge, previous)) return false;
    previous = edge;
  }
  return true;
}

// An edge's run as a band steps it, in locals. Steep edges (and 45-degree
// ones) have one pixel a row. On the others a row's run ends just before
// the next row's begins (rightward) or begins just after it ends (leftward),
// so one end, stepped a row ahead, gives both.
enum class RunKind { one_pixel, rightward, leftward };

RunKind run_kind(const FillEdge& e) {
  if (e.first == e.last && e.first_rest == e.last_rest) return RunKind::one_pixel;
  return e.run_step > 0 ? RunKind::rightward : RunKind::leftward;
}

struct RunEnd {
  int whole, rest;
};

template <RunKind kind>
struct BandRun {
  RunEnd lead;  // the pixel, or the end that leads, on this row
  RunEnd next;  // that end on the next row
  int step, step_rest, den;

  explicit BandRun(const FillEdge& e)
      : lead(kind == RunKind::leftward ? RunEnd{e.last, e.last_rest}
                                       : RunEnd{e.first, e.first_rest}),
        next(lead), step(e.run_step), step_rest(e.run_step_rest), den(e.run_den) {
    if constexpr (kind != RunKind::one_pixel) {
      step_run_end(next.whole, next.rest, step, step_rest, den);
    }
  }
  int left() const { return kind == RunKind::leftward ? next.whole + 1 : lead.whole; }
  int right() const { return kind == RunKind::rightward ? next.whole - 1 : lead.whole; }
  void next_row() {
    if constexpr (kind == RunKind::one_pixel) {
      step_run_end(lead.whole, lead.rest, step, step_rest, den);
    } else {
      lead = next;
      step_run_end(next.whole, next.rest, step, step_rest, den);
    }
  }
  void store(FillEdge& e) const {
    RunEnd first = lead, last = lead;
    if constexpr (kind == RunKind::rightward) last = {next.whole - 1, next.rest};
    if constexpr (kind == RunKind::leftward) first = {next.whole + 1, next.rest};
    e.first = first.whole;
    e.first_rest = first.rest;
    e.last = last.whole;
    e.last_rest = last.rest;
  }
};

// The rows y..last between two edges that cross all of them, away from their
// ends: each row is one run from the leftmost to the rightmost outline pixel
// of the two. Kept in locals so that the pixel stores cannot make the
// compiler reload the edges.
template <bool solid, RunKind a_kind, RunKind b_kind>
void fill_two_edge_band(const Surface& surface, const Ink& shared_ink, int y, int last,
                        FillEdge& a, FillEdge& b) {
  const Ink ink = shared_ink;
  const std::ptrdiff_t width = surface.width;
  const int last_x = surface.width - 1;
  BandRun<a_kind> run_a(a);
  BandRun<b_kind> run_b(b);
  std::uint8_t* row = surface.pixels + y * width;
  for (; y <= last; ++y, row += width) {
    const int first = std::max(std::min(run_a.left(), run_b.left()), 0);
    const int end = std::min(std::max(run_a.right(), run_b.right()), last_x);
    if (first <= end) fill_span<solid>(row, y, first, end, ink);
    run_a.next_row();
    run_b.next_row();
  }
  run_a.store(a);
  run_b.store(b);
}

template <bool solid, RunKind a_kind>
void fill_two_edge_band(const Surface& surface, const Ink& ink, int y, int last, FillEdge& a,
                        FillEdge& b) {
  switch (run_kind(b)) {
    case RunKind::one_pixel:
      return fill_two_edge_band<solid, a_kind, RunKind::one_pixel>(surface, ink, y, last, a, b);
    case RunKind::rightward:
      return fill_two_edge_band<solid, a_kind, RunKind::rightward>(surface, ink, y, last, a, b);
    case RunKind::leftward:
      return fill_two_edge_band<solid, a_kind, RunKind::leftward>(surface, ink, y, last, a, b);
  }
}

template <bool solid>
void fill_two_edge_band(const Surface& surface, const Ink& ink, int y, int last, FillEdge& a,
                        FillEdge& b) {
  switch (run_kind(a)) {
    case RunKind::one_pixel:
      return fill_two_edge_band<solid, RunKind::one_pixel>(surface, ink, y, last, a, b);
    case RunKind::rightward:
      return fill_two_edge_band<solid, RunKind::rightward>(surface, ink, y, last, a, b);
    case RunKind::leftward:
      return fill_two_edge_band<solid, RunKind::leftward>(surface, ink, y, last, a, b);
  }
}

// The rows y..last of a band whose edges keep their order: each pair of
// crossings, with its two edges' outline pixels, is one run a row, so each
// pair is a two-edge band of its own.
template <bool solid>
void fill_ordered_band(const Surface& surface, const Ink& ink, int y, int last,
                       std::vector<FillEdge*>& sorted) {
  for (std::size_t i = 0; i + 1 < sorted.size(); i += 2) {
    fill_two_edge_band<solid>(surface, ink, y, last, *sorted[i], *sorted[i + 1]);
  }
}

// --- Paths that go down once and up once -------------------------------------
//
// Every row then crosses exactly two edges (one going down, one going up),
// and whatever else touches the row is joined to one of them through the
// vertices on it: each row's pixels are one run, from the leftmost to the
// rightmost outline pixel on it. Convex polygons are all of this kind.

// Counts the turns between going down and going up around the path.
class TurnCounter {
 public:
  void add(int dy) {
    if (dy == 0) return;
    const int sign = dy > 0 ? 1 : -1;
    if (first_ == 0) first_ = sign;
    if (last_ != 0 && sign != last_) ++turns_;
    last_ = sign;
  }
  bool down_once_and_up_once() const { return turns_ + (last_ != first_ ? 1 : 0) <= 2; }

 private:
  int first_ = 0, last_ = 0, turns_ = 0;
};

void widen(FillRun& row, FillRun run) {
  row.first = std::min(row.first, run.first);
  row.last = std::max(row.last, run.last);
}

// Where a row lies on an edge: its end rows are shared with its neighbours;
// between them it is the only edge of its side of the path on the row.
enum class RowPlace { top, inner, bottom };

// The formulas overshoot the edge's columns on its end rows only. The sink
// is copied so that the pixel stores cannot make the compiler reload it.
template <RunKind kind, class RowSink>
void for_each_row(FillEdge& edge, int first, int last, const RowSink& shared_sink) {
  const RowSink sink = shared_sink;
  BandRun<kind> run(edge);
  const auto clamped = [&] {
    return FillRun{std::max(run.left(), edge.x_min), std::min(run.right(), edge.x_max)};
  };
  int y = first;
  if (y == edge.y_top) {
    sink(y, clamped(), RowPlace::top);
    run.next_row();
    ++y;
  }
  const int inner_last = std::min(last, edge.y_bottom - 1);
  for (; y <= inner_last; ++y) {
    sink(y, FillRun{run.left(), run.right()}, RowPlace::inner);
    run.next_row();
  }
  if (y == edge.y_bottom && y <= last) sink(y, clamped(), RowPlace::bottom);
}

// Hands the edge's runs on the rows first..last (of an edge that is not
// along a row) to the sink.
template <class RowSink>
void for_each_row(FillEdge& edge, int first, int last, const RowSink& sink) {
  first = std::max(first, edge.y_top);
  last = std::min(last, edge.y_bottom);
  if (first > last) return;
  if (first > edge.y_top) advance_run(edge, first - edge.y_top);
  switch (run_kind(edge)) {
    case RunKind::one_pixel: return for_each_row<RunKind::one_pixel>(edge, first, last, sink);
    case RunKind::rightward: return for_each_row<RunKind::rightward>(edge, first, last, sink);
    case RunKind::leftward: return for_each_row<RunKind::leftward>(edge, first, last, sink);
  }
}

template <bool solid>
[[gnu::always_inline]] inline void write_clipped(std::uint8_t* row, int y, FillRun run, int last_x,
                                                 const Ink& ink) {
  const int first = std::max(run.first, 0);
  const int last = std::min(run.last, last_x);
  if (first <= last) fill_span<solid>(row, y, first, last, ink);
}

// The row sinks are called for every row: spelt out as inline calls, since a
// whole-program build left the lambdas they were as calls.
struct SetDownRuns {
  FillRun* down;
  bool top_edge;  // the topmost edge going down is the first to set its top row

  [[gnu::always_inline]] void operator()(int y, FillRun run, RowPlace place) const {
    if (place == RowPlace::top && !top_edge) {
      widen(down[y], run);
    } else {
      down[y] = run;
    }
  }
};

template <bool solid>
struct WriteJoinedRuns {
  const FillRun* down;
  std::uint8_t* pixels;
  std::ptrdiff_t width;
  int last_x;
  Ink ink;

  [[gnu::always_inline]] void operator()(int y, FillRun run, RowPlace) const {
    const FillRun both{std::min(run.first, down[y].first), std::max(run.last, down[y].last)};
    write_clipped<solid>(pixels + y * width, y, both, last_x, ink);
  }
};

// Each row meets the side going down and the side coming up. The first keeps
// a run a row, set from its top down so that each row is set before the
// next edge widens it; each edge of the second then writes its runs joined
// with those. Where two of its edges share a row both writes take in the
// first side's run, so together they cover the row. Edges along a row join
// the first side's run on it once that side is set.
template <bool solid>
void fill_one_run_a_row(const Surface& surface, const Ink& shared_ink, int first_row,
                        int last_row, std::vector<FillEdge>& edges, std::vector<FillRun>& rows) {
  const Ink ink = shared_ink;
  const std::ptrdiff_t width = surface.width;
  const int last_x = surface.width - 1;
  std::uint8_t* const pixels = surface.pixels;
  const std::size_t count = edges.size();
  // The first edge going down after those coming up, edges along a row aside.
  const auto along_a_row = [](const FillEdge& edge) { return edge.y_top == edge.y_bottom; };
  bool after_rising = false;
  for (const FillEdge& edge : edges) {
    if (!along_a_row(edge)) after_rising = edge.rises;
  }
  std::size_t top = count;
  for (std::size_t i = 0; i < count && top == count; ++i) {
    if (along_a_row(edges[i])) continue;
    if (after_rising && !edges[i].rises) top = i;
    after_rising = edges[i].rises;
  }
  if (top == count) {  // nothing comes up: the whole path lies along one row
    FillRun along{edges.front().x_min, edges.front().x_max};
    for (const FillEdge& edge : edges) widen(along, {edge.x_min, edge.x_max});
    write_clipped<solid>(pixels + first_row * width, first_row, along, last_x, ink);
    return;
  }
  if (rows.size() < static_cast<std::size_t>(surface.height)) {
    rows.resize(static_cast<std::size_t>(surface.height));
  }
  FillRun* const down = rows.data();
  SetDownRuns set_down{down, true};
  for (std::size_t k = 0; k < count; ++k) {
    FillEdge& edge = edges[(top + k) % count];
    if (edge.rises) break;
    if (along_a_row(edge)) continue;
    for_each_row(edge, first_row, last_row, set_down);
    set_down.top_edge = false;
  }
  for (const FillEdge& edge : edges) {
    const int y = edge.y_top;
    if (edge.y_bottom == y && y >= first_row && y <= last_row) {
      widen(down[y], {edge.x_min, edge.x_max});
    }
  }
  const WriteJoinedRuns<solid> write_joined{down, pixels, width, last_x, ink};
  for (FillEdge& edge : edges) {
    if (edge.rises) for_each_row(edge, first_row, last_row, write_joined);
  }
}

// Pixel centres strictly inside by the even-odd rule, and the outline as the
// line drawer draws it, in one scan over the rows on screen. Other paths
// keep the edges on the current row; rows with a vertex on them take the
// general way, and between them the edges stay the same.
template <bool solid>
void fill_polygon(const Surface& surface, std::span<const Point16> points, const Ink& ink,
                  FillScratch& scratch) {
  std::vector<FillEdge>& edges = scratch.edges;
  edges.clear();
  int y_min = std::numeric_limits<int>::max();
  int y_max = std::numeric_limits<int>::min();
  TurnCounter turns;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.x == b.x && a.y == b.y) continue;  // its pixel is its neighbours' end
    turns.add(b.y - a.y);
    make_edge(edges.emplace_back(), a, b);
    y_min = std::min(y_min, edges.back().y_top);
    y_max = std::max(y_max, edges.back().y_bottom);
  }
  if (edges.empty()) {  // every point the same: that one pixel
    const Point16 p = points.front();
    if (p.x >= 0 && p.x < surface.width && p.y >= 0 && p.y < surface.height) {
      std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(p.y) * surface.width;
      fill_span<solid>(row, p.y, p.x, p.x, ink);
    }
    return;
  }
  const int first_row = std::max(y_min, 0);
  const int last_row = std::min(y_max, surface.height - 1);
  if (first_row > last_row) return;
  if (turns.down_once_and_up_once()) {
    fill_one_run_a_row<solid>(surface, ink, first_row, last_row, edges, scratch.rows);
    return;
  }

  std::vector<FillEdge*>& waiting = scratch.by_top;
  waiting.clear();
  for (FillEdge& edge : edges) waiting.push_back(&edge);
  sort_by_top(waiting);
  std::vector<FillEdge*>& active = scratch.active;
  active.clear();
  std::size_t next = 0;
  int y = first_row;
  while (y <= last_row) {
    bool vertex_row = false;
    for (; next < waiting.size() && waiting[next]->y_top <= y; ++next) {
      FillEdge& edge = *waiting[next];
      if (edge.y_bottom < y) continue;  // above the screen
      if (edge.y_top < y) {
        advance_run(edge, y - edge.y_top);
      } else {
        vertex_row = true;
      }
      active.push_back(&edge);
    }
    int band_last = last_row;
    if (next < waiting.size()) band_last = std::min(band_last, waiting[next]->y_top - 1);
    for (const FillEdge* edge : active) {
      vertex_row = vertex_row || edge->y_bottom == y;
      band_last = std::min(band_last, edge->y_bottom - 1);
    }
    if (vertex_row) {
      fill_row<solid>(surface, ink, y, active);
      std::erase_if(active, [y](const FillEdge* edge) { return edge->y_bottom == y; });
      for (FillEdge* edge : active) step_run(*edge);
      ++y;
      continue;
    }
    if (active.size() == 2) {
      fill_two_edge_band<solid>(surface, ink, y, band_last, *active[0], *active[1]);
      y = band_last + 1;
      continue;
    }
    // More crossings: sorted once when no two edges cross inside the band,
    // else on every row.
    for (FillEdge* edge : active) cross_row(*edge, y);
    sort_by_crossing(active);
    if (order_holds(active, band_last - y)) {
      fill_ordered_band<solid>(surface, ink, y, band_last, active);
      y = band_last + 1;
      continue;
    }
    for (; y <= band_last; ++y) {
      fill_row<solid>(surface, ink, y, active);
      for (FillEdge* edge : active) step_run(*edge);
    }
  }
}

// A solid thin closed outline as the line drawer draws it, a run a row for
// each edge: its pixels are the ones the fill's own outline has.
struct WriteRuns {
  std::uint8_t* pixels;
  std::ptrdiff_t width;
  int last_x;
  Ink ink;

  [[gnu::always_inline]] void operator()(int y, FillRun run, RowPlace) const {
    std::uint8_t* row = pixels + y * width;
    // Steep edges have one pixel a row: a store, not a run.
    if (run.first == run.last) {
      if (run.first >= 0 && run.first <= last_x) row[run.first] = ink.color;
      return;
    }
    write_clipped<true>(row, y, run, last_x, ink);
  }
};
void draw_solid_outline(const Surface& surface, std::span<const Point16> points,
                        std::uint8_t color) {
  const WriteRuns write{surface.pixels, surface.width, surface.width - 1, Ink{color, nullptr}};
  bool drawn = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.x == b.x && a.y == b.y) continue;  // its pixel is its neighbours' end
    FillEdge edge;
    make_edge(edge, a, b);
    drawn = true;
    if (edge.y_top == edge.y_bottom) {
      if (edge.y_top >= 0 && edge.y_top < surface.height) {
        write(edge.y_top, {edge.x_min, edge.x_max}, RowPlace::inner);
      }
      continue;
    }
    for_each_row(edge, 0, surface.height - 1, write);
  }
  const Point16 p = points.front();
  if (!drawn && p.y >= 0 && p.y < surface.height) write(p.y, {p.x, p.x}, RowPlace::inner);
}

// The corners of an upright rectangle, in either turning order, optionally
// closed by repeating the first.
struct Rectangle {
  int left, top, right, bottom;
};

bool as_upright_rectangle(std::span<const Point16> points, Rectangle& rectangle) {
  if (points.size() == 5 && (points[4].x != points[0].x || points[4].y != points[0].y)) return false;
  if (points.size() != 4 && points.size() != 5) return false;
  const Point16 a = points[0], b = points[1], c = points[2], d = points[3];
  const bool across_first = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
  const bool down_first = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
  if (!across_first && !down_first) return false;
  rectangle = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return true;
}

// An upright rectangle fills every pixel of its closed area. With a solid
// thin line style its border is then the outline itself, so one pass writes
// both (the commonest polygon, written at the speed of its spans).
template <bool solid>
void fill_rectangle(const Surface& surface, const Rectangle& r, const Ink& ink,
                    OutlineInk outline) {
  const int first_row = std::max(r.top, 0);
  const int last_row = std::min(r.bottom, surface.height - 1);
  const int first_column = std::max(r.left, 0);
  const int last_column = std::min(r.right, surface.width - 1);
  if (first_row > last_row || first_column > last_column) return;
  const auto row_at = [&](int y) {
    return surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  };
  const bool border = outline.kind == OutlineKind::over_fill_outline &&
                      !(solid && outline.color == ink.color);
  if (!border) {
    if constexpr (solid) {
      fill_block(row_at(first_row) + first_column, surface.width,
                 static_cast<std::size_t>(last_row - first_row + 1),
                 static_cast<std::size_t>(last_column - first_column + 1), ink.color);
    } else {
      for (int y = first_row; y <= last_row; ++y) {
        fill_span<solid>(row_at(y), y, first_column, last_column, ink);
      }
    }
    return;
  }
  // Whole rows, then the two border bytes: the stores stay in step with
  // the spans, which measured faster than writing the interior alone.
  const bool left_shown = r.left >= 0;
  const bool right_shown = r.right < surface.width && r.right != r.left;
  const int bottom = std::min(r.bottom - 1, surface.height - 1);
  for (int y = std::max(r.top + 1, 0); y <= bottom; ++y) {
    std::uint8_t* row = row_at(y);
    fill_span<solid>(row, y, first_column, last_column, ink);
    if (left_shown) row[r.left] = outline.color;
    if (right_shown) row[r.right] = outline.color;
  }
  const auto count = static_cast<std::size_t>(last_column - first_column + 1);
  if (r.top >= 0) fill_bytes(row_at(r.top) + first_column, count, outline.color);
  if (r.bottom < surface.height) fill_bytes(row_at(r.bottom) + first_column, count, outline.color);
}

}  // namespace

void Canvas::fill_poly(std::span<const Point16> points) {
  if (points.empty()) return;
  const Surface surface{active_pixels(), mode_.width, mode_.height};
  const Ink ink = resolve_ink(settings_, masked(settings_.fill_color));
  const bool solid_thin_outline = settings_.line_pattern == 0xFFFF && settings_.thickness != 3;
  const OutlineInk outline{solid_thin_outline ? OutlineKind::over_fill_outline : OutlineKind::separate,
                           masked(settings_.color)};

  Rectangle rectangle{};
  if (as_upright_rectangle(points, rectangle)) {
    if (ink.rows == nullptr) {
      fill_rectangle<true>(surface, rectangle, ink, outline);
    } else {
      fill_rectangle<false>(surface, rectangle, ink, outline);
    }
    if (solid_thin_outline) return;
  } else {
    // The outline belongs to the fill too, so that fills sharing an edge meet
    // without a gap.
    if (ink.rows == nullptr) {
      fill_polygon<true>(surface, points, ink, fill_scratch_);
    } else {
      fill_polygon<false>(surface, points, ink, fill_scratch_);
    }
    if (solid_thin_outline) {
      // A line in the fill's own colour would repaint those pixels.
      if (ink.rows != nullptr || outline.color != ink.color) {
        draw_solid_outline(surface, points, outline.color);
      }
      return;
    }
  }
  if (settings_.line_pattern == 0) return;  // sets no pixel
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
