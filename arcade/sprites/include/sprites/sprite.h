// Sprites: images that move over a display and meet the edges of a range.
#pragma once

#include <cstdint>

#include <displays/displays.h>
#include <sprites/visuals.h>

// False is 0, true is 1; any non-zero value counts as true.
using boolean = std::int16_t;

// What a sprite does when its image reaches past the edge of its range.
// Other values are kept and make Advance ignore the range.
enum Edge_Behavior : std::int16_t { Edge_Bounce = 0, Edge_Wrap = 1, Edge_Vanish = 2 };

// One Visual at an integer position with an integer velocity. While visible
// the image is drawn at (x, y) and nowhere else; hidden, nothing is drawn.
// The display and the image are only pointed to, never owned.
class Sprite {
 public:
  // max_x or max_y of -1 means the display's width or height minus 1. A null
  // display or image is reported and leaves the sprite hidden and inert.
  Sprite(Display* display, Visual* image, int x, int y, int vx, int vy, int min_x, int min_y,
         int max_x, int max_y, Edge_Behavior edge, boolean visible);
  // Erases a visible sprite.
  virtual ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Moves the centre; no range or edge test.
  virtual void Goto(int x, int y);
  // Sets the velocity; nothing is drawn.
  virtual void Direction(int vx, int vy);
  virtual int X();
  virtual int Y();
  virtual int Vx();
  virtual int Vy();
  virtual void Show();
  virtual void Hide();
  // One step of the velocity, then the edge behaviour of each axis.
  virtual void Advance();
  // 1 when the two circles (centres and image radii) touch or overlap.
  virtual int Touching(Sprite* other);
  // Shows v in place of the image, at the same position.
  virtual void Become(Visual* v);
  // Writes the title (unless null) and the state to the standard output.
  virtual void Print(const char* title);

 protected:
  // A sprite built without a display or an image draws and moves nothing.
  bool inert() const { return display == nullptr || image == nullptr; }
  int image_radius() const { return image->radius; }
  // Adds the velocity and applies the edge behaviour with radius r.
  void Move_And_Meet_Edges(int r);
  // The range, edge and visibility lines shared with derived Prints.
  void Print_State_Lines();

  Display* display;
  Visual* image;
  std::int16_t x;
  std::int16_t y;
  std::int16_t vx;
  std::int16_t vy;
  std::int16_t min_x;
  std::int16_t min_y;
  std::int16_t max_x;
  std::int16_t max_y;
  Edge_Behavior edge;
  boolean visible;

 private:
  // The edge test of one axis.
  void Meet_Edge(std::int16_t& position, std::int16_t& velocity, std::int16_t low,
                 std::int16_t high, int r);
};
