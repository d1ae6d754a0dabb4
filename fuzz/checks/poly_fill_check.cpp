/*
 * Draws one polygon, polyline or line from the fuzz input on a fresh canvas and compares the
 * active page with what the slow reference predicts. The mode is read first, since the canvas size
 * guides the coordinates read after it; then the case is applied as line and fill settings and
 * drawn. An estimate of the reference's work picks the check. An affordable case is compared pixel
 * by pixel with a set for the stroke and a set for the filled region, while a costlier polygon is
 * searched for changes outside its box.
 */
#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "velmora/core/canvas.h"
#include "velmora/fuzz/checks.h"
#include "velmora/fuzz/fuzz_input.h"
#include "velmora/fuzz/reference.h"

namespace velmora::fuzz {
namespace {

constexpr std::size_t max_points = 1024;
// Pixels times edges the per-pixel reference may test; bigger polygons get
// the bounding-box check only.
constexpr long long reference_budget = 1LL << 21;

// read_case casts a number below 3 to this type, and mismatch uses the value as an index into its
// names, so order and count must match both.
enum class Shape { filled, outlined, single_line };
enum class Ink { solid, user_pattern, empty, built_in_pattern };

// One drawing with its settings. The geometry is in line_ends for a single line and in points for
// the other two shapes; the unused one stays empty or zero.
struct Case {
  Shape shape;
  Ink ink;
  int background;  // the colour the page starts in
  int fill_color;
  int line_color;
  Stroke stroke;
  std::array<std::uint8_t, 8> user_rows{};
  int built_in_style = 2;
  std::vector<core::Point16> points;
  std::array<int, 4> line_ends{};  // single_line: x1, y1, x2, y2, any int
};

// The styles are read before the geometry and for every shape, even where the shape has no use for
// them, so the shape alone does not shift the bytes they come from.
Case read_case(ByteReader& in, const core::Canvas& canvas) {
  Case c{};
  c.shape = static_cast<Shape>(in.small_below(3));
  c.ink = static_cast<Ink>(in.small_below(4));
  c.background = in.small_below(4) == 0 ? in.byte() : 0;
  c.fill_color = read_color(in);
  c.line_color = read_color(in);
  const int style = in.small_below(5);
  // Style 4 takes any 16 bits from the input; the test comes first, so the table of four is
  // indexed with 0 to 3.
  c.stroke.pattern = style == 4 ? in.u16() : std::array<std::uint16_t, 4>{0xFFFF, 0xCCCC, 0xF8F8, 0xF0F0}[style];
  c.stroke.thickness = in.byte() & 1 ? 3 : 1;
  for (auto& row : c.user_rows) row = in.byte();
  c.built_in_style = 2 + in.small_below(10);
  if (c.shape == Shape::single_line) {
    for (int i = 0; i < 4; ++i) {
      // Even places are x and go with the width, odd places are y and go with the height.
      c.line_ends[i] = read_coordinate(in, i % 2 ? canvas.height() : canvas.width(), CoordinateRange::int32);
    }
  } else {
    c.points = read_polygon(in, canvas.width(), canvas.height(), max_points);
  }
  return c;
}

// Sets the canvas up for the case, with settings as the classic API gives them.
bool apply(core::Canvas& canvas, const Case& c) {
  if (c.background != 0) {  // a new canvas is blank already
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) canvas.put_pixel(x, y, c.background);
    }
  }
  canvas.settings().color = c.line_color;
  // A solid pattern is set as style 0. The others, the ready-made dashes included, go in as style
  // 4 with their bits, so the canvas and the reference work from the same pattern.
  const int style = c.stroke.pattern == 0xFFFF ? 0 : 4;
  if (!canvas.set_line_style(style, c.stroke.pattern, c.stroke.thickness)) return false;
  switch (c.ink) {
    case Ink::solid: return canvas.set_fill_style(1, c.fill_color);
    case Ink::empty: return canvas.set_fill_style(0, c.fill_color);
    case Ink::built_in_pattern: return canvas.set_fill_style(c.built_in_style, c.fill_color);
    case Ink::user_pattern: canvas.set_fill_pattern(c.user_rows, c.fill_color); return true;
  }
  return false;
}

void draw(core::Canvas& canvas, const Case& c) {
  switch (c.shape) {
    case Shape::filled: return canvas.fill_poly(c.points);
    case Shape::outlined: return canvas.draw_poly(c.points);
    case Shape::single_line:
      return canvas.line(c.line_ends[0], c.line_ends[1], c.line_ends[2], c.line_ends[3]);
  }
}

// Pixels of the on-screen box times the number of points. Over a full 640 by 480 page a triangle
// costs 921,600 and is compared exactly, while ten points cost 3,072,000, above the budget of
// 2,097,152. Lines and polygons under three points cost 0, as no interior is tested for them.
long long reference_cost(const Case& c, int width, int height) {
  if (c.shape != Shape::filled || c.points.size() < 3) return 0;
  auto [left, right] = std::minmax_element(c.points.begin(), c.points.end(),
                                           [](auto a, auto b) { return a.x < b.x; });
  auto [top, bottom] = std::minmax_element(c.points.begin(), c.points.end(),
                                           [](auto a, auto b) { return a.y < b.y; });
  const long long columns = std::min<long long>(right->x, width - 1) - std::max<long long>(left->x, 0) + 1;
  const long long rows = std::min<long long>(bottom->y, height - 1) - std::max<long long>(top->y, 0) + 1;
  // A box off the surface gives a count of zero or less. Each factor is clamped by itself, or two
  // negative ones would multiply into a positive cost.
  return std::max(columns, 0LL) * std::max(rows, 0LL) * static_cast<long long>(c.points.size());
}

// What each pixel may become: exactly one value, or (under a built-in fill
// pattern, whose table is the core's own) either of two.
struct Expectation {
  PixelSet stroke;  // pixels the line style paints
  PixelSet region;  // interior and one-pixel outline: the fill's pixels
};

Expectation expect(const Case& c, int width, int height) {
  Expectation e{PixelSet(width, height), PixelSet(width, height)};
  switch (c.shape) {
    case Shape::filled:
      add_outline(e.stroke, c.points, c.stroke);
      // The region's outline is solid and one pixel wide whatever the stroke is, so the gaps of a
      // dashed outline are expected to show the fill.
      add_outline(e.region, c.points);
      add_interior(e.region, c.points);
      break;
    case Shape::outlined: add_polyline(e.stroke, c.points, c.stroke); break;
    case Shape::single_line:
      add_line(e.stroke, c.line_ends[0], c.line_ends[1], c.line_ends[2], c.line_ends[3], c.stroke);
      break;
  }
  return e;
}

class FillRun {
 public:
  explicit FillRun(std::span<const std::uint8_t> data) : in_(data), canvas_(read_mode(in_)) {}

  Finding run() {
    const Case c = read_case(in_, canvas_);
    if (!apply(canvas_, c)) return "the case's styles were refused";
    draw(canvas_, c);
    if (reference_cost(c, canvas_.width(), canvas_.height()) > reference_budget) {
      return check_bounds(c);
    }
    return check_exact(c);
  }

 private:
  int color_of(int value) const { return color_number(value, canvas_.mode().colors); }

  // The value a pixel of the region must have, or -1 where two values are allowed.
  int ink_at(const Case& c, int x, int y) const {
    const auto bit = [x, y](const std::array<std::uint8_t, 8>& rows) {
      // The pattern is tied to the page and not to the polygon, and repeats every 8 pixels with
      // the top bit leftmost: pixel (10, 9) tests bit 5 of row 1.
      return (rows[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1;
    };
    switch (c.ink) {
      case Ink::solid: return color_of(c.fill_color);
      case Ink::empty: return 0;
      case Ink::user_pattern: return bit(c.user_rows) ? color_of(c.fill_color) : 0;
      case Ink::built_in_pattern: return -1;  // 0 or the fill colour
    }
    return -1;
  }

  Finding check_exact(const Case& c) {
    const Expectation e = expect(c, canvas_.width(), canvas_.height());
    const auto page = canvas_.page(canvas_.active_page());
    const int background = color_of(c.background), line = color_of(c.line_color);
    const int fill = color_of(c.fill_color);
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) {
        const int actual = page[static_cast<std::size_t>(y) * canvas_.width() + x];
        int expected = background;
        // The stroke is tested first because the line lies over the fill: a pixel in both sets
        // must have the line colour.
        if (e.stroke.contains(x, y)) {
          expected = line;
        } else if (e.region.contains(x, y)) {
          expected = ink_at(c, x, y);
          // With -1 either value passes. Another value falls through to the comparison below,
          // which -1 cannot match, and mismatch puts the two choices into words.
          if (expected < 0 && (actual == 0 || actual == fill)) continue;
        }
        if (actual != expected) return mismatch(c, x, y, actual, expected);
      }
    }
    return {};
  }

  // Too big for the reference: every change within the polygon's box.
  Finding check_bounds(const Case& c) {
    // A thick line is also drawn one pixel to either side, so its pixels may lie one outside the
    // box of the points.
    const int margin = c.stroke.thickness == 3 ? 1 : 0;
    // A cost above the budget means a filled shape with at least three points, so the iterators
    // found here can be dereferenced.
    auto [left, right] = std::minmax_element(c.points.begin(), c.points.end(),
                                             [](auto a, auto b) { return a.x < b.x; });
    auto [top, bottom] = std::minmax_element(c.points.begin(), c.points.end(),
                                             [](auto a, auto b) { return a.y < b.y; });
    const auto page = canvas_.page(canvas_.active_page());
    const int background = color_of(c.background);
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) {
        const int actual = page[static_cast<std::size_t>(y) * canvas_.width() + x];
        if (actual == background) continue;
        const bool inside = x >= left->x - margin && x <= right->x + margin &&
                            y >= top->y - margin && y <= bottom->y + margin;
        if (!inside) return mismatch(c, x, y, actual, background);
      }
    }
    return {};
  }

  Finding mismatch(const Case& c, int x, int y, int actual, int expected) const {
    static constexpr const char* shapes[] = {"fillpoly", "drawpoly", "line"};
    std::ostringstream out;
    out << shapes[static_cast<int>(c.shape)] << " of " << c.points.size() << " points in "
        << canvas_.mode().name << " (pattern " << std::hex << c.stroke.pattern << std::dec
        << ", thickness " << c.stroke.thickness << "): pixel (" << x << ", " << y << ") is " << actual
        << ", expected " << (expected < 0 ? "0 or the fill colour" : std::to_string(expected));
    return out.str();
  }

  // The reader must be declared before the canvas: members are built in this order, and the canvas
  // takes its mode from the reader.
  ByteReader in_;
  core::Canvas canvas_;
};

}  // namespace

Finding check_poly_fill(std::span<const std::uint8_t> data) { return FillRun(data).run(); }

}  // namespace velmora::fuzz
