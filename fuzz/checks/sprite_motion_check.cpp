// A sprite's steps against a model of its own: position and velocity after
// every Advance and every change of direction, for every edge behaviour
// (and for values that are none), in 16-bit arithmetic.
#include <string>

#include <displays/displays.h>
#include <sprites/sprite.h>
#include <sprites/visuals.h>
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// A display that takes lines and shows nothing.
class BlindDisplay final : public Display {
 public:
  BlindDisplay() : Display("blind", 640, 480) {}
  void Draw_Line(int, int, int, int, int) override {}
};

// Mostly near the screen; sometimes far out, from where a few hundred steps
// reach the 16-bit limit.
int place(ByteReader& in, int extent) {
  return in.small_below(4) ? in.below(extent) : static_cast<int>(in.u16() % 40000u) - 20000;
}

struct Model {
  int x, y, vx, vy, min_x, min_y, max_x, max_y, edge;
  bool visible;

  static int wrap16(int v) { return static_cast<std::int16_t>(v); }

  // One axis of the edge test. The rim's place is a 16-bit sum too, as
  // every int of the sprite is.
  void meet(int& p, int& v, int lo, int hi, int r) {
    if (wrap16(p - r) < lo) {
      if (edge == Edge_Bounce) { v = wrap16(-v); p = wrap16(p + 2 * v); }
      else if (edge == Edge_Wrap) { if (p < lo) p = wrap16(p + (hi - lo)); }
      else if (edge == Edge_Vanish) visible = false;
    } else if (wrap16(p + r) > hi) {
      if (edge == Edge_Bounce) { v = wrap16(-v); p = wrap16(p + 2 * v); }
      else if (edge == Edge_Wrap) { if (p > hi) p = wrap16(p - (hi - lo)); }
      else if (edge == Edge_Vanish) visible = false;
    }
  }

  void advance(int r) {
    if (vx == 0 && vy == 0) return;
    x = wrap16(x + vx);
    y = wrap16(y + vy);
    meet(x, vx, min_x, max_x, r);
    meet(y, vy, min_y, max_y, r);
  }
};

}  // namespace

Finding check_sprite_motion(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  BlindDisplay display;
  const int radius = in.small_below(41);
  Point corner{0, 0};  // outlives the shape, which does not free its points
  Point_List* points = new Point_List;
  points->Add_element(&corner);
  Vector_Shape shape(15, radius, const_cast<char*>("probe"), points);
  Model m{};
  m.x = place(in, 640);
  m.y = place(in, 480);
  m.vx = static_cast<std::int8_t>(in.byte());
  m.vy = static_cast<std::int8_t>(in.byte());
  m.min_x = in.small_below(4) ? 0 : place(in, 640);
  m.min_y = in.small_below(4) ? 0 : place(in, 480);
  m.max_x = in.small_below(4) ? -1 : place(in, 640);  // -1: the display's width - 1
  m.max_y = in.small_below(4) ? -1 : place(in, 480);
  m.edge = in.small_below(5) - 1;  // -1 and 3: no behaviour
  m.visible = in.small_below(2) != 0;
  Sprite sprite(&display, &shape, m.x, m.y, m.vx, m.vy, m.min_x, m.min_y, m.max_x, m.max_y,
                static_cast<Edge_Behavior>(m.edge), m.visible);
  if (m.max_x == -1) m.max_x = 639;
  if (m.max_y == -1) m.max_y = 479;
  Finding finding;
  for (int step = 0; step < 512 && !finding; ++step) {
    if (in.small_below(16) == 0) {
      m.vx = static_cast<std::int8_t>(in.byte());
      m.vy = static_cast<std::int8_t>(in.byte());
      sprite.Direction(m.vx, m.vy);
    }
    sprite.Advance();
    m.advance(radius);
    if (sprite.X() != m.x || sprite.Y() != m.y || sprite.Vx() != m.vx || sprite.Vy() != m.vy)
      finding = "step " + std::to_string(step) + ": at (" + std::to_string(sprite.X()) + ", " +
                std::to_string(sprite.Y()) + ") moving (" + std::to_string(sprite.Vx()) + ", " +
                std::to_string(sprite.Vy()) + "), expected (" + std::to_string(m.x) + ", " + std::to_string(m.y) +
                ") moving (" + std::to_string(m.vx) + ", " + std::to_string(m.vy) + ")";
  }
  return finding;
}

}  // namespace velmora::fuzz
