// Canvas::fill_poly on a grid of polygons over a VGA page against a memset of
// the spans of the pixels each polygon sets, measured on a blank page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "velmora/core/canvas.h"
#include "velmora/core/mode.h"

namespace {

using velmora::core::Canvas;
using velmora::core::Point16;

struct Span {
  int row, first, count;
  std::uint8_t color;
};

enum class Outline { hidden, solid };

struct Shape {
  std::vector<Point16> points;
  int color;
};

Canvas vga() { return Canvas(*velmora::core::find_mode(9, 2)); }

Point16 p16(int x, int y) {
  return Point16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// A grid of copies of one polygon (corners relative to a cell's origin),
// overlapping by half a cell, in turning colours.
std::vector<Shape> grid(const std::vector<Point16>& corners, int cell) {
  std::vector<Shape> shapes;
  for (int y = 8; y + cell + 8 <= 480; y += cell / 2) {
    for (int x = 8; x + cell + 8 <= 640; x += cell / 2) {
      Shape s{{}, 1 + static_cast<int>(shapes.size() % 15)};
      for (Point16 c : corners) s.points.push_back(p16(x + c.x, y + c.y));
      shapes.push_back(std::move(s));
    }
  }
  return shapes;
}

// 40 x 40, each side leaning by 3 pixels: the general path.
std::vector<Shape> skewed_quads() {
  return grid({p16(3, 0), p16(42, 3), p16(39, 42), p16(0, 39)}, 40);
}

// As the lattice gives them: closed by repeating the first corner.
std::vector<Shape> closed_skewed_quads() {
  return grid({p16(3, 0), p16(42, 3), p16(39, 42), p16(0, 39), p16(3, 0)}, 40);
}

// Small leaning tiles, as the tumbling tiles are when far away.
std::vector<Shape> small_tiles() {
  return grid({p16(2, 0), p16(12, 2), p16(10, 12), p16(0, 10)}, 12);
}

// A concave arrow, still one run a row.
std::vector<Shape> arrows() {
  return grid({p16(0, 0), p16(40, 20), p16(0, 40), p16(12, 20)}, 40);
}

// A notched chevron: its upper rows cross four edges.
std::vector<Shape> chevrons() {
  return grid({p16(0, 0), p16(20, 14), p16(40, 0), p16(40, 26), p16(20, 40), p16(0, 26)}, 40);
}

std::vector<Shape> upright_squares() {
  return grid({p16(0, 0), p16(39, 0), p16(39, 39), p16(0, 39)}, 40);
}

void set_up(Canvas& canvas, const Shape& shape, Outline outline) {
  canvas.set_fill_style(1, shape.color);
  if (outline == Outline::hidden) {
    canvas.set_line_style(4, 0, 1);
  } else {
    canvas.set_line_style(0, 0, 1);
    canvas.settings().color = 15 - shape.color;
  }
}

void fill_measure(benchmark::State& state, const std::vector<Shape>& shapes, Outline outline,
                  double goal) {
  Canvas canvas = vga();
  for (auto _ : state) {
    for (const Shape& shape : shapes) {
      set_up(canvas, shape, outline);
      canvas.fill_poly(shape.points);
    }
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = goal;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes.size()));
}

// The runs of set pixels each shape leaves on a blank page.
std::vector<Span> spans_of(const std::vector<Shape>& shapes, Outline outline) {
  std::vector<Span> spans;
  Canvas canvas = vga();
  for (const Shape& shape : shapes) {
    canvas.clear();
    set_up(canvas, shape, outline);
    canvas.fill_poly(shape.points);
    const auto page = canvas.page(0);
    const auto [top, bottom] = std::minmax_element(
        shape.points.begin(), shape.points.end(), [](Point16 a, Point16 b) { return a.y < b.y; });
    const int last_row = std::min<int>(bottom->y, canvas.max_y());
    for (int row = std::max<int>(top->y, 0); row <= last_row; ++row) {
      const std::uint8_t* line = page.data() + row * canvas.width();
      for (int x = 0; x < canvas.width();) {
        if (line[x] == 0) {
          ++x;
          continue;
        }
        int end = x;
        while (end < canvas.width() && line[end] != 0) ++end;
        spans.push_back({row, x, end - x, static_cast<std::uint8_t>(shape.color)});
        x = end;
      }
    }
  }
  return spans;
}

void fill_floor(benchmark::State& state, const std::vector<Span>& spans, std::size_t shapes) {
  std::vector<std::uint8_t> page(640 * 480);
  for (auto _ : state) {
    for (const Span& s : spans) {
      std::memset(page.data() + s.row * 640 + s.first, s.color, static_cast<std::size_t>(s.count));
    }
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.counters["spans"] = static_cast<double>(spans.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes));
}

// Each pair measures the same shapes; the floor finds their spans once, on
// its first run.
struct Pair {
  const char* name;
  std::vector<Shape> (*shapes)();
  Outline outline;
  double goal;
};

const Pair pairs[] = {
    {"core_fill_skewed_hidden", skewed_quads, Outline::hidden, 2.0},
    {"core_fill_closed_skewed_hidden", closed_skewed_quads, Outline::hidden, 2.0},
    {"core_fill_skewed_solid", skewed_quads, Outline::solid, 3.0},
    {"core_fill_small_tiles_hidden", small_tiles, Outline::hidden, 3.0},
    {"core_fill_arrows_hidden", arrows, Outline::hidden, 3.0},
    {"core_fill_chevrons_hidden", chevrons, Outline::hidden, 3.0},
    {"core_fill_upright_solid", upright_squares, Outline::solid, 2.0},
};

const bool registered = [] {
  for (const Pair& pair : pairs) {
    auto shapes = std::make_shared<const std::vector<Shape>>(pair.shapes());
    auto spans = std::make_shared<std::vector<Span>>();
    benchmark::RegisterBenchmark((std::string(pair.name) + "/measure").c_str(),
                                 [pair, shapes](benchmark::State& state) {
                                   fill_measure(state, *shapes, pair.outline, pair.goal);
                                 });
    benchmark::RegisterBenchmark((std::string(pair.name) + "/floor").c_str(),
                                 [pair, shapes, spans](benchmark::State& state) {
                                   if (spans->empty()) *spans = spans_of(*shapes, pair.outline);
                                   fill_floor(state, *spans, shapes->size());
                                 });
  }
  return true;
}();

}  // namespace
