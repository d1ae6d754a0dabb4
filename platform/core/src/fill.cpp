#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "segment.h"
#include "span_fill.h"
#include "styles.h"
#include "velmora/core/canvas.h"

namespace velmora::core {
namespace {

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
  std::uint64_t all_rows;
  std::memcpy(&all_rows, rows.data(), sizeof all_rows);
  if (all_rows == ~std::uint64_t{0}) return Ink{color, nullptr};
  if (all_rows == 0) return Ink{0, nullptr};
  return Ink{color, &rows};
}

// Columns first..last of a row (row y of the page), clipped by the caller.
template <bool solid>
[[gnu::always_inline]] inline void fill_span(std::uint8_t* row, int y, int first, int last,
                                             const Ink& ink) {
  if constexpr (solid) {
    fill_bytes(row + first, static_cast<std::size_t>(last - first + 1), ink.color);
  } else {
    for (int x = first; x <= last; ++x) row[x] = ink.at(x, y);
  }
}

// Columns first <= x < end of row y, as far as they lie on the surface.
template <bool solid>
[[gnu::always_inline]] inline void fill_piece(const Surface& surface, int y, int first, int end,
                                              const Ink& ink) {
  first = std::max(first, 0);
  end = std::min(end, surface.width);
  if (y < 0 || y >= surface.height || first >= end) return;
  fill_span<solid>(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width, y, first,
                   end - 1, ink);
}

// floor(numerator / denominator), denominator > 0. Most edges start on
// their top row and are steeper than 45 degrees: their quotients are 0 or
// -1, found without dividing.
std::int64_t floor_div(std::int64_t numerator, std::int64_t denominator) {
  if (numerator >= -denominator && numerator < denominator) return numerator < 0 ? -1 : 0;
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

constexpr std::int64_t one = std::int64_t{1} << 32;

// base + numerator / divisor in 32.32 fixed point, rounded up. Rounded up,
// it and k steps (also rounded up) of increment / divisor stay above the
// exact value by less than k + 2 units, less than the 2^32 / divisor units
// to the next column: divisors here are below 2^17, and pages have far
// fewer than 2^14 rows.
std::int64_t fixed(int base, std::int64_t numerator, int divisor) {
  const std::int64_t whole = floor_div(numerator, divisor);
  const std::int64_t rest = numerator - whole * divisor;
  return (base + whole) * one + (rest * one + divisor - 1) / divisor;
}

int column(std::int64_t fixed_point) { return static_cast<int>(fixed_point >> 32); }

}  // namespace

// --- The scan: pixel centres inside by the even-odd rule, with the outline --
//
// An edge counts on the rows y_top <= y < y_bottom. A pixel x is inside when
// an odd number of the row's crossings c have c <= x, that is ceil(c) <= x:
// with the ceilings sorted, each pair of them spans the columns from the
// first up to just before the second.
//
// The outline is the line walker's, and on each row an edge's outline
// pixels touch its crossing's column: a span then runs over them, from the
// least column either of its edges bounds it by to the greatest. What an
// edge draws on its bottom row, and a level edge, go out as pieces of their own.

// Its bounds, crossing or outline, all move along the edge: dx / height a
// row. Built in place: a copy read back in wide loads would wait for the
// narrow stores that set it.
FillEdge::FillEdge(Point16 a, Point16 b, int y, bool with_outline) {
  FillEdge& edge = *this;
  const Point16 top = a.y < b.y ? a : b;
  const Point16 bottom = a.y < b.y ? b : a;
  const int height = bottom.y - top.y, dx = bottom.x - top.x, down = y - top.y;
  edge.y_top = y;
  edge.y_bottom = bottom.y;
  edge.x_least = std::min(top.x, bottom.x);
  edge.x_most = std::max(top.x, bottom.x);
  edge.outlined = with_outline;
  edge.runs = false;
  edge.step = fixed(0, dx, height);
  edge.crossing_row = std::numeric_limits<int>::min();
  edge.top_x = top.x;
  edge.top_y = top.y;
  edge.delta_x = dx;
  edge.delta_y = height;
  const int length = std::abs(dx);
  if (!with_outline) {  // ceil(top.x + down dx / height)
    edge.lo = edge.hi = fixed(top.x, std::int64_t{down} * dx + height - 1, height);
  } else if (length < height) {
    // Steep: the walker's pixel of row top.y + i is top.x moved by
    // floor((2 i length + height - 1) / (2 height)) towards bottom.x.
    const std::int64_t across = 2 * std::int64_t{length} * down;
    edge.lo = dx >= 0 ? fixed(top.x, height - 1 + across, 2 * height)
                      : fixed(top.x, height - across, 2 * height);
    edge.hi = edge.lo + one;
  } else {
    // Shallow: walked from its left end, the walker's run on the k-th row
    // from there starts at the first step whose nearest row is k,
    // s(k) = ceil((2 k length - length + 1) / (2 height)) for k >= 1, and
    // ends where the next row's starts. Rows are clamped to the edge.
    edge.runs = true;
    if (dx > 0) {
      // From the top: row y runs from top.x + s(down) to top.x + s(down + 1).
      edge.lo = fixed(top.x, 2 * std::int64_t{length} * down - length + 2 * height, 2 * height);
      edge.hi = edge.lo + edge.step;
    } else {
      // From the bottom: row y runs from bottom.x + s(k) to bottom.x + s(k + 1),
      // k = bottom.y - y.
      edge.hi = fixed(bottom.x, 2 * std::int64_t{length} * (height - down) + length + 2 * height,
                      2 * height);
      edge.lo = edge.hi + edge.step;
    }
  }
}

namespace {

// The columns start <= x < end an edge bounds a span by on the current row.
// With or without outline pixels, the span between two edges then runs
// from the least start to the greatest end.
struct Bound {
  int start, end;
};

// Runs need clamping to their edge on its top row; bands without them skip it.
template <bool with_runs, class Edge>
[[gnu::always_inline]] inline Bound bound(const Edge& edge) {
  if constexpr (with_runs) {
    return {std::max(column(edge.lo), edge.x_least), std::min(column(edge.hi), edge.x_most + 1)};
  }
  return {column(edge.lo), column(edge.hi)};
}

template <class Edge>
[[gnu::always_inline]] inline void advance(Edge& edge) {
  edge.lo += edge.step;
  edge.hi += edge.step;
}

// The span between two edges on a row, clipped to it unless the polygon's
// columns all lie on the page.
template <bool solid, bool with_runs, bool clipped = true, class Edge>
[[gnu::always_inline]] inline void fill_between(std::uint8_t* row, int y, const Edge& a,
                                                const Edge& b, int last_column,
                                                const Ink& ink) {
  const Bound from_a = bound<with_runs>(a), from_b = bound<with_runs>(b);
  int first = std::min(from_a.start, from_b.start);
  int last = std::max(from_a.end, from_b.end) - 1;
  if constexpr (clipped) {
    first = std::max(first, 0);
    last = std::min(last, last_column);
  }
  if (first <= last) fill_span<solid>(row, y, first, last, ink);
}

// Edges in the order of their crossings on the current row. Insertion sort:
// polygons have few edges, and the crossings move little from row to row,
// so the list stays nearly sorted.
void sort_by_crossing(std::vector<FillEdge*>& edges) {
  const auto before = [](const FillEdge* a, const FillEdge* b) {
    return column(a->crossing) < column(b->crossing);
  };
  if (edges.size() > 16) {
    std::stable_sort(edges.begin(), edges.end(), before);
    return;
  }
  for (std::size_t i = 1; i < edges.size(); ++i) {
    FillEdge* edge = edges[i];
    std::size_t j = i;
    for (; j > 0 && before(edge, edges[j - 1]); --j) edges[j] = edges[j - 1];
    edges[j] = edge;
  }
}

// The part of an edge that a band's rows read and step, in locals that the
// pixel stores cannot overwrite. Taken field by field: wide loads of a
// whole edge would wait for the narrow stores that just set it.
struct Stepping {
  std::int64_t lo, hi, step;
  int x_least, x_most;

  explicit Stepping(const FillEdge& edge)
      : lo(edge.lo), hi(edge.hi), step(edge.step), x_least(edge.x_least), x_most(edge.x_most) {}
};

// Rows y..last crossed by these two edges alone (most rows of most
// polygons), in either order.
template <bool solid, bool with_runs, bool clipped>
void fill_two_edges(const Surface& surface, int y, int last, const Ink& shared_ink,
                    FillEdge& shared_a, FillEdge& shared_b) {
  const Ink ink = shared_ink;
  Stepping a(shared_a), b(shared_b);
  const int last_column = surface.width - 1;
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  for (; y <= last; ++y, row += surface.width) {
    fill_between<solid, with_runs, clipped>(row, y, a, b, last_column, ink);
    advance(a);
    advance(b);
  }
  shared_a.lo = a.lo;
  shared_a.hi = a.hi;
  shared_b.lo = b.lo;
  shared_b.hi = b.hi;
}

// Each kind of two-edge band has its own row loop, so that its rows do no
// work for what the band lacks: runs, or columns off the page.
template <bool solid, bool with_runs>
void fill_band(const Surface& surface, int y, int last, const Ink& ink, FillEdge& a, FillEdge& b,
               bool clipped) {
  if (clipped) {
    fill_two_edges<solid, with_runs, true>(surface, y, last, ink, a, b);
  } else {
    fill_two_edges<solid, with_runs, false>(surface, y, last, ink, a, b);
  }
}

// The edge's crossing set on row y, unless a band of more edges left it there:
// ceil(top.x + (y - top.y) dx / height).
void cross_row(FillEdge& edge, int y) {
  if (edge.crossing_row == y) return;
  const std::int64_t down = y - edge.top_y;
  edge.crossing = fixed(edge.top_x, down * edge.delta_x + edge.delta_y - 1, edge.delta_y);
  edge.crossing_row = y;
}

// Rows y..last crossed by any number of edges, paired in their crossings' order.
template <bool solid>
void fill_pairs(const Surface& surface, int y, int last, const Ink& ink,
                std::vector<FillEdge*>& active) {
  const int last_column = surface.width - 1;
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  for (FillEdge* edge : active) cross_row(*edge, y);
  for (; y <= last; ++y, row += surface.width) {
    sort_by_crossing(active);
    for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
      fill_between<solid, true>(row, y, *active[k], *active[k + 1], last_column, ink);
    }
    for (FillEdge* edge : active) {
      advance(*edge);
      edge->crossing += edge->step;
    }
  }
  for (FillEdge* edge : active) edge->crossing_row = y;
}

// One scan over the rows on the page: edges are clipped in y as they join,
// each span in x as it is written.
template <bool solid>
void fill_scan(const Surface& surface, std::span<const Point16> points, const Ink& ink,
               bool with_outline, FillScratch& scratch) {
  int y_min = std::numeric_limits<int>::max(), y_max = std::numeric_limits<int>::min();
  int x_min = y_min, x_max = y_max;
  for (const Point16 p : points) {
    y_min = std::min<int>(y_min, p.y);
    y_max = std::max<int>(y_max, p.y);
    x_min = std::min<int>(x_min, p.x);
    x_max = std::max<int>(x_max, p.x);
  }
  // Clip once: spans between edges lie within the corners' columns.
  const bool clipped = x_min < 0 || x_max >= surface.width;
  if (y_max < 0 || y_min >= surface.height) return;
  const int first_row = std::max(y_min, 0);
  const int last_row = std::min(y_max - 1, surface.height - 1);  // no edge counts on y_max

  std::vector<FillEdge>& edges = scratch.edges;
  edges.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.y == b.y) {
      if (with_outline) {
        fill_piece<solid>(surface, a.y, std::min(a.x, b.x), std::max(a.x, b.x) + 1, ink);
      }
      continue;
    }
    // Without an outline an edge ending on the first row draws nothing.
    if (std::max(a.y, b.y) < first_row + (with_outline ? 0 : 1)) continue;
    edges.emplace_back(a, b, std::max<int>(std::min(a.y, b.y), first_row), with_outline);
  }
  // Edges join and leave on the rows where a vertex lies; between those
  // rows the same edges cross every row. On each such row every edge is
  // looked at once: polygons have few.
  std::vector<FillEdge*>& active = scratch.active;
  for (int y = first_row;;) {
    active.clear();
    int band_last = last_row;
    for (FillEdge& edge : edges) {
      if (edge.y_top > y) {
        band_last = std::min(band_last, edge.y_top - 1);
      } else if (edge.y_bottom > y) {
        active.push_back(&edge);
        band_last = std::min(band_last, edge.y_bottom - 1);
      } else if (edge.y_bottom == y && edge.outlined) {
        const Bound piece = bound<true>(edge);  // its pixels on its bottom row
        fill_piece<solid>(surface, y, piece.start, piece.end, ink);
      }
    }
    if (y > last_row) return;
    if (active.size() == 2) {
      FillEdge& a = *active[0];
      FillEdge& b = *active[1];
      if (a.runs || b.runs) {
        fill_band<solid, true>(surface, y, band_last, ink, a, b, clipped);
      } else {
        fill_band<solid, false>(surface, y, band_last, ink, a, b, clipped);
      }
    } else {
      fill_pairs<solid>(surface, y, band_last, ink, active);
    }
    y = band_last + 1;
  }
}

// --- Upright rectangles --------------------------------------------------------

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

// A solid upright rectangle fills every pixel of its closed area, a span a
// row. A border in another colour (a solid thin outline is exactly the
// border) takes the end rows and two bytes of each row between.
void fill_solid_rectangle(const Surface& surface, const Rectangle& r, std::uint8_t color,
                          std::optional<std::uint8_t> border) {
  const int first_column = std::max(r.left, 0);
  const int last_column = std::min(r.right, surface.width - 1);
  const int first_row = std::max(r.top, 0);
  const int last_row = std::min(r.bottom, surface.height - 1);
  if (first_column > last_column || first_row > last_row) return;
  const auto count = static_cast<std::size_t>(last_column - first_column + 1);
  const auto row_at = [&surface, first_column](int y) {
    return surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width + first_column;
  };
  if (!border || *border == color) {
    fill_rows(row_at(first_row), surface.width, last_row - first_row + 1, count, color);
    return;
  }
  const std::uint8_t edge = *border;
  const int inner_first = std::max(r.top + 1, 0), inner_last = std::min(r.bottom - 1, last_row);
  if (inner_first <= inner_last) {
    fill_rows(row_at(inner_first), surface.width, inner_last - inner_first + 1, count, color);
    for (int y = inner_first; y <= inner_last; ++y) {
      std::uint8_t* row = row_at(y) - first_column;
      if (r.left >= 0) row[r.left] = edge;
      if (r.right < surface.width) row[r.right] = edge;
    }
  }
  if (r.top >= 0) fill_bytes(row_at(r.top), count, edge);
  if (r.bottom < surface.height) fill_bytes(row_at(r.bottom), count, edge);
}

}  // namespace

void Canvas::fill_poly(std::span<const Point16> points) {
  if (points.empty()) return;
  const Surface surface{active_pixels(), mode_.width, mode_.height};
  const Ink ink = resolve_ink(settings_, masked(settings_.fill_color));
  // A solid thin line style draws exactly the fill's own outline over it.
  const bool solid_thin_outline = settings_.line_pattern == 0xFFFF && settings_.thickness != 3;

  Rectangle rectangle{};
  if (ink.rows == nullptr && as_upright_rectangle(points, rectangle)) {
    const std::uint8_t line_color = masked(settings_.color);
    if (solid_thin_outline) {
      fill_solid_rectangle(surface, rectangle, ink.color, line_color);
      return;
    }
    fill_solid_rectangle(surface, rectangle, ink.color, std::nullopt);
  } else if (ink.rows == nullptr) {
    fill_scan<true>(surface, points, ink, !solid_thin_outline, fill_scratch_);
  } else {
    fill_scan<false>(surface, points, ink, !solid_thin_outline, fill_scratch_);
  }
  if (settings_.line_pattern == 0) return;  // sets no pixel
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
