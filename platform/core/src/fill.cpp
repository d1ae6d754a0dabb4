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
  const int style = settings.fill_style >= 0 && settings.fill_style < fill_style_count
                        ? settings.fill_style
                        : 1;
  const FillPattern& rows =
      style == user_fill_style ? settings.user_fill : fill_pattern_of(style);
  const auto all = [&rows](std::uint8_t value) {
    return std::all_of(rows.begin(), rows.end(), [value](std::uint8_t r) { return r == value; });
  };
  if (all(0xFF)) return Ink{color, nullptr};
  if (all(0x00)) return Ink{0, nullptr};
  return Ink{color, &rows};
}

struct InkPlot {
  static constexpr bool solid = false;
  Ink ink;
  void start(std::int64_t, int) {}
  void operator()(std::uint8_t& pixel, int x, int y) const { pixel = ink.at(x, y); }
};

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

int floor_div(std::int64_t numerator, int denominator) {
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return static_cast<int>(quotient);
}

// Moves an edge's crossing down by `rows` rows (exact, any distance).
void advance(FillEdge& edge, int rows) {
  if (rows == 0 || (edge.step == 0 && edge.step_rest == 0)) return;
  const std::int64_t dx = static_cast<std::int64_t>(edge.step) * edge.height + edge.step_rest;
  const std::int64_t moved = static_cast<std::int64_t>(rows) * dx + edge.x_rest;
  const int whole = floor_div(moved, edge.height);
  edge.x += whole;
  edge.x_rest = static_cast<int>(moved - static_cast<std::int64_t>(whole) * edge.height);
}

void step(FillEdge& edge) {
  edge.x += edge.step;
  edge.x_rest += edge.step_rest;
  if (edge.x_rest >= edge.height) {
    edge.x_rest -= edge.height;
    ++edge.x;
  }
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

// Stable and cheap for the few edges of most polygons; std::sort beyond.
void sort_by_top(std::vector<FillEdge>& edges) {
  const auto higher = [](const FillEdge& a, const FillEdge& b) { return a.y_top < b.y_top; };
  if (edges.size() > 16) {
    std::sort(edges.begin(), edges.end(), higher);
    return;
  }
  for (std::size_t i = 1; i < edges.size(); ++i) {
    const FillEdge edge = edges[i];
    std::size_t j = i;
    for (; j > 0 && higher(edge, edges[j - 1]); --j) edges[j] = edges[j - 1];
    edges[j] = edge;
  }
}

// First and last pixel strictly right and left of a crossing.
int first_right_of(const FillEdge& e) { return e.x + 1; }
int last_left_of(const FillEdge& e) { return e.x_rest == 0 ? e.x - 1 : e.x; }

FillEdge make_edge(Point16 a, Point16 b) {
  const Point16 top = a.y < b.y ? a : b;
  const Point16 bottom = a.y < b.y ? b : a;
  FillEdge edge{};
  edge.y_top = top.y;
  edge.y_bottom = bottom.y;
  edge.height = bottom.y - top.y;
  const int dx = bottom.x - top.x;
  edge.step = dx >= 0 && dx < edge.height ? 0 : floor_div(dx, edge.height);
  edge.step_rest = dx - edge.step * edge.height;
  edge.x = top.x;
  edge.x_rest = 0;
  return edge;
}

// One span per row between two edges that stay in order over the rows
// y..last. Kept in locals so the pixel stores cannot make the compiler
// reload the edges.
template <bool solid>
void fill_between_two(const Surface& surface, const Ink& ink, int y, int last, FillEdge& left,
                      FillEdge& right) {
  const int last_x = surface.width - 1;
  int left_x = left.x, left_rest = left.x_rest;
  int right_x = right.x, right_rest = right.x_rest;
  const int left_step = left.step, left_step_rest = left.step_rest, left_height = left.height;
  const int right_step = right.step, right_step_rest = right.step_rest, right_height = right.height;
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  if ((left_rest | right_rest | left_step_rest | right_step_rest) == 0) {
    // Whole steps (upright and 45-degree sides, so every rectangle): the
    // crossings stay on pixel centres, which are on the outline.
    for (; y <= last; ++y, row += surface.width) {
      const int first = std::max(left_x + 1, 0);
      const int end = std::min(right_x - 1, last_x);
      if (first <= end) fill_span<solid>(row, y, first, end, ink);
      left_x += left_step;
      right_x += right_step;
    }
    left.x = left_x;
    right.x = right_x;
    return;
  }
  for (; y <= last; ++y, row += surface.width) {
    const int first = std::max(left_x + 1, 0);
    const int end = std::min(right_rest == 0 ? right_x - 1 : right_x, last_x);
    if (first <= end) fill_span<solid>(row, y, first, end, ink);
    left_x += left_step;
    left_rest += left_step_rest;
    if (left_rest >= left_height) {
      left_rest -= left_height;
      ++left_x;
    }
    right_x += right_step;
    right_rest += right_step_rest;
    if (right_rest >= right_height) {
      right_rest -= right_height;
      ++right_x;
    }
  }
  left.x = left_x;
  left.x_rest = left_rest;
  right.x = right_x;
  right.x_rest = right_rest;
}

// The spans between pairs of crossings on the rows y..last of a band, in
// which no edge begins or ends; returns the row after the band.
template <bool solid>
int fill_band(const Surface& surface, const Ink& ink, int y, int last,
              std::vector<FillEdge*>& active) {
  if (active.size() == 2) {
    // Two straight edges in order at both ends of the band stay in order
    // all through it (most bands of most polygons).
    FillEdge left_end = *active[0];
    FillEdge right_end = *active[1];
    advance(left_end, last - y);
    advance(right_end, last - y);
    if (!crosses_left_of(right_end, left_end)) {
      fill_between_two<solid>(surface, ink, y, last, *active[0], *active[1]);
      return last + 1;
    }
  }
  const int last_x = surface.width - 1;
  std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
  for (; y <= last; ++y, row += surface.width) {
    sort_by_crossing(active);
    for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
      const int first = std::max(first_right_of(*active[k]), 0);
      const int end = std::min(last_left_of(*active[k + 1]), last_x);
      if (first <= end) fill_span<solid>(row, y, first, end, ink);
    }
    for (FillEdge* edge : active) step(*edge);
  }
  return y;
}

// Pixel centres strictly inside by the even-odd rule: a scanline over the
// rows on screen, each edge counted on the rows y_top <= y < y_bottom.
void fill_interior(const Surface& surface, std::span<const Point16> points, const Ink& ink,
                   std::vector<FillEdge>& edges, std::vector<FillEdge*>& active) {
  edges.clear();
  int y_min = std::numeric_limits<int>::max();
  int y_max = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[i + 1 == points.size() ? 0 : i + 1];
    if (a.y == b.y) continue;
    edges.push_back(make_edge(a, b));
    y_min = std::min(y_min, edges.back().y_top);
    y_max = std::max(y_max, edges.back().y_bottom);
  }
  if (edges.empty()) return;
  const int first_row = std::max(y_min, 0);
  const int last_row = std::min(y_max - 1, surface.height - 1);
  if (first_row > last_row) return;

  sort_by_top(edges);
  active.clear();
  std::size_t next = 0;
  // Edges that begin above the screen join at their crossing of its first row.
  for (; next < edges.size() && edges[next].y_top <= first_row; ++next) {
    FillEdge& edge = edges[next];
    if (edge.y_bottom <= first_row) continue;
    advance(edge, first_row - edge.y_top);
    active.push_back(&edge);
  }

  int y = first_row;
  while (y <= last_row) {
    for (; next < edges.size() && edges[next].y_top == y; ++next) active.push_back(&edges[next]);
    int band_last = last_row;
    if (next < edges.size()) band_last = std::min(band_last, edges[next].y_top - 1);
    for (const FillEdge* edge : active) band_last = std::min(band_last, edge->y_bottom - 1);
    sort_by_crossing(active);
    y = ink.rows == nullptr ? fill_band<true>(surface, ink, y, band_last, active)
                            : fill_band<false>(surface, ink, y, band_last, active);
    std::erase_if(active, [y](const FillEdge* edge) { return edge->y_bottom <= y; });
  }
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
    for (int y = first_row; y <= last_row; ++y) {
      fill_span<solid>(row_at(y), y, first_column, last_column, ink);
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

template <class Plot>
void walk_closed_outline(const Surface& surface, std::span<const Point16> points, Plot& plot) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    walk_segment(surface, a.x, a.y, b.x, b.y, plot);
  }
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
    fill_interior(surface, points, ink, edges_, active_edges_);
    // The outline belongs to the fill too, so that fills sharing an edge meet
    // without a gap; a solid line style paints over it anyway.
    if (settings_.line_pattern != 0xFFFF) {
      if (ink.rows == nullptr) {
        SolidPlot plot{ink.color};
        walk_closed_outline(surface, points, plot);
      } else {
        InkPlot plot{ink};
        walk_closed_outline(surface, points, plot);
      }
    }
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
