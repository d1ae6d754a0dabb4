// The polygon fill: a scanline fill of the pixel centres inside by the
// even-odd rule, together with the outline's pixels; solid upright
// rectangles as rows.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "fill_edge.h"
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

// --- Spans ---------------------------------------------------------------------
//
// The page, the ink and the edges' tracks go by value: a byte stored through
// a reference might have changed them, and they would be read again after
// every span.

void store_pattern(std::uint8_t* row, int y, int first, int last, Ink ink) {
  for (int x = first; x <= last; ++x) row[x] = ink.at(x, y);
}

// Columns first..last of row y, all on the page.
[[gnu::always_inline]] inline void store_span(PageWriter page, int y, int first, int last,
                                              Ink ink) {
  std::uint8_t* row = page.at(0, y);
  if (ink.rows == nullptr) {
    fill_bytes(row + first, static_cast<std::size_t>(last - first + 1), ink.color);
  } else {
    store_pattern(row, y, first, last, ink);
  }
}

// The columns of `columns`, all on the page, on row y of the page.
[[gnu::always_inline]] inline void store_columns(PageWriter page, int y, Bound columns, Ink ink) {
  if (columns.start < columns.end) store_span(page, y, columns.start, columns.end - 1, ink);
}

// The columns of `columns` that lie on the page, on row y of the page. Kept
// inline in the row loops: a call a span costs as much as a short span.
[[gnu::always_inline]] inline void fill_columns(PageWriter page, int y, Bound columns, Ink ink) {
  const int first = std::max(columns.start, 0);
  const int last = std::min(columns.end, page.width) - 1;
  if (first <= last) store_span(page, y, first, last, ink);
}

// Pixels that go out on their own: a level edge, or an edge's bottom row.
void fill_piece(PageWriter page, int y, Bound columns, Ink ink) {
  if (y >= 0 && y < page.height) fill_columns(page, y, columns, ink);
}

// The span between two edges on a row.
Bound span_between(Bound a, Bound b) {
  return {std::min(a.start, b.start), std::max(a.end, b.end)};
}

// --- The scan: pixel centres inside by the even-odd rule, with the outline --
//
// An edge counts on the rows y_top <= y < y_bottom. A pixel x is inside when
// an odd number of the row's crossings c have c <= x, that is ceil(c) <= x:
// with the ceilings sorted, each pair of them spans the columns from the
// first up to just before the second.
//
// The outline is the line walker's, and on each row an edge's outline pixels
// touch its crossing's column: a span then runs over them, from the least
// column either of its edges bounds it by to the greatest. What an edge draws
// on its bottom row, and a level edge, go out as pieces of their own.

// The polygon's edges that cross the rows from first_row on, each set on its
// first row there. Level edges have no crossings: their outline goes out now.
void collect_edges(PageWriter page, std::span<const Point16> points, int first_row,
                   bool with_outline, Ink ink, std::vector<FillEdge>& edges) {
  edges.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.y == b.y) {
      if (with_outline) fill_piece(page, a.y, {std::min(a.x, b.x), std::max(a.x, b.x) + 1}, ink);
      continue;
    }
    // Without an outline an edge ending on the first row draws nothing.
    if (std::max(a.y, b.y) < first_row + (with_outline ? 0 : 1)) continue;
    edges.emplace_back(a, b, std::max<int>(std::min(a.y, b.y), first_row), with_outline);
  }
}

// The edges that cross row y, and the last row before one of them ends or
// another begins. An edge that ends on row y draws its bottom row's pixels.
int start_band(PageWriter page, int y, int last_row, Ink ink, FillScratch& scratch) {
  scratch.active.clear();
  int band_last = last_row;
  for (FillEdge& edge : scratch.edges) {
    if (edge.y_top > y) {
      band_last = std::min(band_last, edge.y_top - 1);
    } else if (edge.y_bottom > y) {
      scratch.active.push_back(&edge);
      band_last = std::min(band_last, edge.y_bottom - 1);
    } else if (edge.y_bottom == y && edge.outlined) {
      fill_piece(page, y, edge.bound_within_ends(), ink);
    }
  }
  return band_last;
}

// Rows y..last crossed by two edges alone: most rows of most polygons. A
// function of its own, so that its row loop keeps its values in registers.
// Clip once: where the polygon's corners all lie within the page's columns,
// so do the spans between its edges.
[[gnu::noinline]] void fill_two_edges(PageWriter page, int y, int last, Ink ink, FillEdge& a,
                                      FillEdge& b, bool within_columns) {
  // A band starts on every edge's top row, where its run may reach past it.
  fill_columns(page, y, span_between(a.bound_within_ends(), b.bound_within_ends()), ink);
  Track left = a.track, right = b.track;
  const auto next_span = [&left, &right] {
    left.advance();
    right.advance();
    return span_between(left.bound(), right.bound());
  };
  if (within_columns) {
    for (++y; y <= last; ++y) store_columns(page, y, next_span(), ink);
  } else {
    for (++y; y <= last; ++y) fill_columns(page, y, next_span(), ink);
  }
  left.advance();
  right.advance();
  a.track = left;
  b.track = right;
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

// Rows y..last crossed by any number of edges, paired in their crossings' order.
[[gnu::noinline]] void fill_pairs(PageWriter page, int y, int last, Ink ink,
                                  std::vector<FillEdge*>& active) {
  for (FillEdge* edge : active) edge->cross_row(y);
  for (; y <= last; ++y) {
    sort_by_crossing(active);
    for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
      const Bound a = active[k]->bound_within_ends(), b = active[k + 1]->bound_within_ends();
      fill_columns(page, y, span_between(a, b), ink);
    }
    for (FillEdge* edge : active) {
      edge->track.advance();
      edge->crossing += edge->track.step;
    }
  }
  for (FillEdge* edge : active) edge->crossing_row = y;
}

// The rows of the page that edges cross: from the top corner's row to the
// row above the bottom corner's, on which no edge counts.
void fill_scan(PageWriter page, std::span<const Point16> points, Ink ink, bool with_outline,
               FillScratch& scratch) {
  const auto [top, bottom] = std::minmax_element(
      points.begin(), points.end(), [](Point16 a, Point16 b) { return a.y < b.y; });
  if (bottom->y < 0 || top->y >= page.height) return;
  const int first_row = std::max<int>(top->y, 0);
  const int last_row = std::min(bottom->y - 1, page.height - 1);
  const auto [leftmost, rightmost] = std::minmax_element(
      points.begin(), points.end(), [](Point16 a, Point16 b) { return a.x < b.x; });
  const bool within_columns = leftmost->x >= 0 && rightmost->x < page.width;
  collect_edges(page, points, first_row, with_outline, ink, scratch.edges);
  // Edges join and leave on the rows where a vertex lies; between those rows
  // the same edges cross every row. On each such row every edge is looked
  // at once: polygons have few.
  for (int y = first_row;;) {
    const int band_last = start_band(page, y, last_row, ink, scratch);
    if (y > last_row) return;
    if (scratch.active.size() == 2) {
      fill_two_edges(page, y, band_last, ink, *scratch.active[0], *scratch.active[1],
                     within_columns);
    } else {
      fill_pairs(page, y, band_last, ink, scratch.active);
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
void fill_solid_rectangle(PageWriter page, Rectangle r, std::uint8_t color,
                          std::optional<std::uint8_t> border) {
  const int first_column = std::max(r.left, 0);
  const int last_column = std::min(r.right, page.width - 1);
  const int first_row = std::max(r.top, 0);
  const int last_row = std::min(r.bottom, page.height - 1);
  if (first_column > last_column || first_row > last_row) return;
  const auto count = static_cast<std::size_t>(last_column - first_column + 1);
  if (!border || *border == color) {
    fill_rows(page.at(first_column, first_row), page.stride, last_row - first_row + 1, count,
              color);
    return;
  }
  const std::uint8_t edge = *border;
  const int inner_first = std::max(r.top + 1, 0), inner_last = std::min(r.bottom - 1, last_row);
  if (inner_first <= inner_last) {
    fill_rows(page.at(first_column, inner_first), page.stride, inner_last - inner_first + 1, count,
              color);
    for (int y = inner_first; y <= inner_last; ++y) {
      if (r.left >= 0) *page.at(r.left, y) = edge;
      if (r.right < page.width) *page.at(r.right, y) = edge;
    }
  }
  if (r.top >= 0) fill_bytes(page.at(first_column, r.top), count, edge);
  if (r.bottom < page.height) fill_bytes(page.at(first_column, r.bottom), count, edge);
}

}  // namespace

void Canvas::fill_poly(std::span<const Point16> points) {
  if (points.empty()) return;
  const PageWriter page = writer();
  const Ink ink = resolve_ink(settings_, masked(settings_.fill_color));
  // A solid thin line style draws exactly the fill's own outline over it.
  const bool solid_thin_outline = settings_.line_pattern == 0xFFFF && settings_.thickness != 3;

  Rectangle rectangle{};
  if (ink.rows == nullptr && as_upright_rectangle(points, rectangle)) {
    const std::uint8_t line_color = masked(settings_.color);
    if (solid_thin_outline) {
      fill_solid_rectangle(page, rectangle, ink.color, line_color);
      return;
    }
    fill_solid_rectangle(page, rectangle, ink.color, std::nullopt);
  } else {
    fill_scan(page, points, ink, !solid_thin_outline, *fill_scratch_);
  }
  if (settings_.line_pattern == 0) return;  // sets no pixel
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
