/*
 * Moves one image about a display by erasing it where it stands, changing x and y, and drawing it
 * again. visible is set only when both a display and an image exist, so drawing code can test
 * visible alone. Advance sends both axes through Move_And_Meet_Edges to Meet_Edge, which may turn,
 * shift or hide the sprite before it is redrawn.
 */
#include <cstdio>

#include <sprites/sprite.h>

namespace {

std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

Sprite::Sprite(Display* display_, Visual* image_, int x_, int y_, int vx_, int vy_, int min_x_,
               int min_y_, int max_x_, int max_y_, Edge_Behavior edge_, boolean visible_)
    : display(display_),
      image(image_),
      x(0),
      y(0),
      vx(0),
      vy(0),
      min_x(0),
      min_y(0),
      max_x(0),
      max_y(0),
      edge(Edge_Bounce),
      visible(0) {
  if (display == nullptr) {
    std::fprintf(stderr, "Sprite::Sprite()\n");
    std::fprintf(stderr, "        Called with NULL display pointer\n");
    return;
  }
  if (image == nullptr) {
    std::fprintf(stderr, "Sprite::Sprite()\n");
    std::fprintf(stderr, "        Called with NULL visual pointer\n");
    return;
  }
  x = wrap16(x_);
  y = wrap16(y_);
  vx = wrap16(vx_);
  vy = wrap16(vy_);
  min_x = wrap16(min_x_);
  min_y = wrap16(min_y_);
  // A width of 640 gives 639. Because -1 is the marker, it cannot be asked for as a real bound.
  max_x = wrap16(max_x_ == -1 ? display->width() - 1 : max_x_);
  max_y = wrap16(max_y_ == -1 ? display->height() - 1 : max_y_);
  edge = edge_;
  visible = visible_;
  if (visible) image->Appear(display, x, y);
}

// Within this destructor the call reaches Sprite::Hide, so a derived class with its own drawing
// must erase that first. The image of a visible sprite must still exist here.
Sprite::~Sprite() { Hide(); }

void Sprite::Goto(int new_x, int new_y) {
  if (visible) image->Vanish(display, x, y);
  x = wrap16(new_x);
  y = wrap16(new_y);
  if (visible) image->Appear(display, x, y);
}

void Sprite::Direction(int new_vx, int new_vy) {
  vx = wrap16(new_vx);
  vy = wrap16(new_vy);
}

int Sprite::X() { return x; }
int Sprite::Y() { return y; }
int Sprite::Vx() { return vx; }
int Sprite::Vy() { return vy; }

void Sprite::Show() {
  if (visible || inert()) return;
  visible = 1;
  image->Appear(display, x, y);
}

void Sprite::Hide() {
  if (!visible) return;
  visible = 0;
  image->Vanish(display, x, y);
}

void Sprite::Advance() {
  if (inert()) return;
  const int r = image_radius();
  if (visible) image->Vanish(display, x, y);
  // A sprite at rest never meets its edges, even outside its range.
  if (vx != 0 || vy != 0) Move_And_Meet_Edges(r);
  if (visible) image->Appear(display, x, y);
}

void Sprite::Move_And_Meet_Edges(int r) {
  x = wrap16(x + vx);
  y = wrap16(y + vy);
  Meet_Edge(x, vx, min_x, max_x, r);
  Meet_Edge(y, vy, min_y, max_y, r);
}

// When the image reaches past both sides, only the low one counts. Reaching an edge exactly is not
// past it.
void Sprite::Meet_Edge(std::int16_t& position, std::int16_t& velocity, std::int16_t low,
                       std::int16_t high, int r) {
  const bool past_low = wrap16(position - r) < low;
  const bool past_high = !past_low && wrap16(position + r) > high;
  if (!past_low && !past_high) return;
  switch (edge) {
    case Edge_Bounce:
      // Turning back from where the step led lands one step before the start.
      velocity = wrap16(-velocity);
      // From 12 with velocity -5, radius 10 and low 0, the step gives 7; the velocity turns to 5
      // and the position becomes 17. With the old sign the sprite would go further out.
      position = wrap16(position + 2 * velocity);
      break;
    case Edge_Wrap:
      // Only once the centre itself is past; the shift is the range's span.
      if (past_low && position < low) position = wrap16(position + (high - low));
      // With a range of 0 to 639, -3 becomes 636 and, below, 642 becomes 3.
      if (past_high && position > high) position = wrap16(position - (high - low));
      break;
    case Edge_Vanish:
      // Advance has already erased the image, so clearing the flag is enough. The velocity is
      // kept, and later steps still move the hidden sprite.
      visible = 0;
      break;
    default:
      break;
  }
}

// Hidden sprites count too. With centres 30 and 40 apart on the axes and radii 20 and 30, 900 +
// 1600 equals 50 squared, so they touch.
int Sprite::Touching(Sprite* other) {
  if (other == nullptr || inert() || other->inert()) return 0;
  // 64 bits: two squares of 16-bit differences overflow 32 bits together.
  const std::int64_t dx = wrap16(x - other->x);
  const std::int64_t dy = wrap16(y - other->y);
  const std::int64_t s = wrap16(image_radius() + other->image_radius());
  return dx * dx + dy * dy <= s * s ? 1 : 0;
}

void Sprite::Become(Visual* v) {
  if (v == nullptr) {
    std::fprintf(stderr, "Sprite::Become()\n");
    std::fprintf(stderr, "        Called with a NULL Visual\n");
    return;
  }
  if (inert()) return;
  // The old image must do the erasing, so this comes before the swap. It is not freed, and later
  // edge tests use v's radius.
  if (visible) image->Vanish(display, x, y);
  image = v;
  if (visible) image->Appear(display, x, y);
}

void Sprite::Print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Sprite: Image name = %s\n", image != nullptr ? image->Name() : "");
  std::printf("        location = (%d,%d), velocity = (%d,%d)\n", x, y, vx, vy);
  Print_State_Lines();
}

void Sprite::Print_State_Lines() {
  std::printf("        Range = (%d,%d) to (%d,%d)\n", min_x, min_y, max_x, max_y);
  std::printf("        Behavior at edge: ");
  switch (edge) {
    case Edge_Bounce: std::printf("Bounce\n"); break;
    case Edge_Wrap: std::printf("Wrap around\n"); break;
    case Edge_Vanish: std::printf("Vanish\n"); break;
    default: break;  // the next label follows on the same line
  }
  std::printf("        Visible: %s\n", visible ? "Yes" : "No");
}
