#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "segment.h"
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
  const FillPattern& rows = settings.fill_style == user_fill_style
                                ? settings.user_fill
                                : fill_pattern_of(settings.fill_style);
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
void fill_span(std::uint8_t* row, int y, int first, int last, const Ink& ink) {
  if (ink.rows == nullptr) {
    std::memset(row + first, ink.color, static_cast<std::size_t>(last - first + 1));
    return;
  }
  for (int x = first; x <= last; ++x) row[x] = ink.at(x, y);
}

int floor_div(std::int64_t numerator, int denominator) {
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return static_cast<int>(quotient);
}

// Moves an edge's crossing down by `rows` rows (exact, any distance).
void advance(FillEdge& edge, int rows) {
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
  edge.step = floor_div(dx, edge.height);
  edge.step_rest = dx - edge.step * edge.height;
  edge.x = top.x;
  edge.x_rest = 0;
  return edge;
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
    const Point16 b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;
    edges.push_back(make_edge(a, b));
    y_min = std::min(y_min, edges.back().y_top);
    y_max = std::max(y_max, edges.back().y_bottom);
  }
  if (edges.empty()) return;  // y_max is still INT_MIN
  const int first_row = std::max(y_min, 0);
  const int last_row = std::min(y_max - 1, surface.height - 1);
  if (first_row > last_row) return;

  std::sort(edges.begin(), edges.end(),
            [](const FillEdge& a, const FillEdge& b) { return a.y_top < b.y_top; });
  active.clear();
  std::size_t next = 0;
  // Edges that begin above the screen join at their crossing of its first row.
  for (; next < edges.size() && edges[next].y_top <= first_row; ++next) {
    FillEdge& edge = edges[next];
    if (edge.y_bottom <= first_row) continue;
    advance(edge, first_row - edge.y_top);
    active.push_back(&edge);
  }

  const int last_x = surface.width - 1;
  for (int y = first_row; y <= last_row; ++y) {
    for (; next < edges.size() && edges[next].y_top == y; ++next) active.push_back(&edges[next]);
    sort_by_crossing(active);
    std::uint8_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.width;
    for (std::size_t k = 0; k + 1 < active.size(); k += 2) {
      const int first = std::max(first_right_of(*active[k]), 0);
      const int last = std::min(last_left_of(*active[k + 1]), last_x);
      if (first <= last) fill_span(row, y, first, last, ink);
    }
    std::size_t kept = 0;
    for (FillEdge* edge : active) {
      if (edge->y_bottom <= y + 1) continue;
      step(*edge);
      active[kept++] = edge;
    }
    active.resize(kept);
  }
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
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point16 a = points[i];
    const Point16 b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace velmora::core
