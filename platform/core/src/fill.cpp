#include <algorithm>
#include <cstdint>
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
  const auto all = [&rows](std::uint8_t value) {
    return std::all_of(rows.begin(), rows.end(), [value](std::uint8_t r) { return r == value; });
  };
  if (all(0xFF)) return Ink{color, nullptr};
  if (all(0x00)) return Ink{0, nullptr};
  return Ink{color, &rows};
}

// Columns first..last of row y, clipped by the caller.
template <bool solid>
[[gnu::always_inline]] inline void fill_span(const Surface& surface, int y, int first, int last,
                                             const Ink& ink) {
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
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

// --- The interior: pixel centres inside by the even-odd rule ----------------
//
// An edge counts on the rows y_top <= y < y_bottom. A pixel x is inside when
// an odd number of the row's crossings c have c <= x, that is ceil(c) <= x:
// with the ceilings sorted, each pair of them spans the columns from the
// first up to just before the second.

// The edge from a to b (a.y != b.y), its ceiling set on row y.
FillEdge make_edge(Point16 a, Point16 b, int y) {
  const Point16 top = a.y < b.y ? a : b;
  const Point16 bottom = a.y < b.y ? b : a;
  FillEdge edge{};
  edge.y_top = top.y;
  edge.y_bottom = bottom.y;
  edge.height = bottom.y - top.y;
  const int dx = bottom.x - top.x;
  edge.step = floor_div(dx, edge.height);
  edge.step_rest = dx - edge.step * edge.height;
  // ceil(top.x + j dx / height) for the row j below the top; on the top
  // row itself that is top.x, with the rest height - 1.
  edge.x = top.x;
  edge.rest = edge.height - 1;
  if (y > top.y) {
    const std::int64_t numerator = static_cast<std::int64_t>(y - top.y) * dx + edge.height - 1;
    const std::int64_t whole = floor_div<std::int64_t>(numerator, edge.height);
    edge.x = top.x + static_cast<int>(whole);
    edge.rest = static_cast<int>(numerator - whole * edge.height);
  }
  return edge;
}

// Without a branch: the carries of a slanted edge come too irregularly to
// be predicted.
void step(FillEdge& edge) {
  const int rest = edge.rest + edge.step_rest;
  const int carry = rest >= edge.height ? 1 : 0;
  edge.x += edge.step + carry;
  edge.rest = rest - (edge.height & -carry);
}

// Insertion sort: polygons have few edges, and the crossings move little
// from row to row, so the list stays nearly sorted.
template <class Before>
void sort_by(std::vector<FillEdge*>& edges, Before before) {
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

void sort_by_x(std::vector<FillEdge*>& edges) {
  sort_by(edges, [](const FillEdge* a, const FillEdge* b) { return a->x < b->x; });
}

// Rows y..last crossed by these two edges alone (most rows of most
// polygons): they span the columns between their crossings, in either
// order. Stepped in locals, which the pixel stores cannot overwrite.
template <bool solid>
void fill_two_edges(const Surface& surface, int y, int last, const Ink& shared_ink,
                    FillEdge& shared_a, FillEdge& shared_b) {
  const Ink ink = shared_ink;
  FillEdge a = shared_a, b = shared_b;
  const int last_column = surface.width - 1;
  for (; y <= last; ++y) {
    const int first = std::max(std::min(a.x, b.x), 0);
    const int end = std::min(std::max(a.x, b.x) - 1, last_column);
    if (first <= end) fill_span<solid>(surface, y, first, end, ink);
    step(a);
    step(b);
  }
  shared_a = a;
  shared_b = b;
}

// One scan over the rows on the page: edges are clipped in y as they join,
// each span in x as it is written.
template <bool solid>
void fill_interior(const Surface& surface, std::span<const Point16> points, const Ink& ink,
                   FillScratch& scratch) {
  int y_min = std::numeric_limits<int>::max();
  int y_max = std::numeric_limits<int>::min();
  for (const Point16 p : points) {
    y_min = std::min<int>(y_min, p.y);
    y_max = std::max<int>(y_max, p.y);
  }
  const int first_row = std::max(y_min, 0);
  const int last_row = std::min(y_max - 1, surface.height - 1);  // no edge counts on y_max
  if (first_row > last_row) return;

  std::vector<FillEdge>& edges = scratch.edges;
  edges.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.y == b.y || std::max(a.y, b.y) <= first_row) continue;  // on no row that is drawn
    edges.push_back(make_edge(a, b, std::max<int>(std::min(a.y, b.y), first_row)));
  }
  std::vector<FillEdge*>& waiting = scratch.waiting;
  waiting.clear();
  for (FillEdge& edge : edges) waiting.push_back(&edge);
  sort_by(waiting, [](const FillEdge* a, const FillEdge* b) { return a->y_top < b->y_top; });

  std::vector<FillEdge*>& active = scratch.active;
  active.clear();
  std::size_t next = 0;
  const int last_column = surface.width - 1;
  int y = first_row;
  while (y <= last_row) {
    // Edges join and leave on the rows where a vertex lies; between those
    // rows the same edges cross every row.
    for (; next < waiting.size() && waiting[next]->y_top <= y; ++next) {
      active.push_back(waiting[next]);
    }
    std::erase_if(active, [y](const FillEdge* edge) { return edge->y_bottom <= y; });
    int band_last = last_row;
    if (next < waiting.size()) band_last = std::min(band_last, waiting[next]->y_top - 1);
    for (const FillEdge* edge : active) band_last = std::min(band_last, edge->y_bottom - 1);
    if (active.size() == 2) {
      fill_two_edges<solid>(surface, y, band_last, ink, *active[0], *active[1]);
      y = band_last + 1;
      continue;
    }
    for (; y <= band_last; ++y) {
      sort_by_x(active);
      for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
        const int first = std::max(active[k]->x, 0);
        const int last = std::min(active[k + 1]->x - 1, last_column);
        if (first <= last) fill_span<solid>(surface, y, first, last, ink);
      }
      for (FillEdge* edge : active) step(*edge);
    }
  }
}

// --- The outline ---------------------------------------------------------------

// Writes the fill's ink where the line walker visits.
struct InkPlot {
  static constexpr bool solid = false;
  Ink ink;
  void start(std::int64_t, int) {}
  void operator()(std::uint8_t& pixel, int x, int y) const { pixel = ink.at(x, y); }
};

// The closed outline, as line() draws it thin and solid, in the fill's ink:
// fills that share an edge meet without a gap.
template <class Plot>
void fill_outline(const Surface& surface, std::span<const Point16> points, Plot plot) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    walk_segment(surface, a.x, a.y, b.x, b.y, plot);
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
    fill_interior<true>(surface, points, ink, fill_scratch_);
    if (!solid_thin_outline) fill_outline(surface, points, SolidPlot{ink.color});
  } else {
    fill_interior<false>(surface, points, ink, fill_scratch_);
    if (!solid_thin_outline) fill_outline(surface, points, InkPlot{ink});
  }
  if (settings_.line_pattern == 0) return;  // sets no pixel
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
