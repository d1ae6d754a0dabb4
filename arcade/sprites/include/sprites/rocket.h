// A steerable sprite: a rocket hull in one of n directions, a thrust flame,
// whole-pixel thrust up to 20 per axis, and a shot launcher.
#pragma once

#include <cstdint>

#include <sprites/asterlib.h>
#include <sprites/sprite.h>

class RocketShip : public Sprite {
 public:
  // The arguments after directions are those of Sprite. Direction 0 is nose
  // up; directions turn clockwise. directions <= 0 ends the program (-1).
  RocketShip(int directions, Display* display, int x, int y, int vx, int vy, int min_x,
             int min_y, int max_x, int max_y, Edge_Behavior edge, boolean visible);
  ~RocketShip() override;

  // Every drawing operation first erases exactly what the ship last drew.
  void Goto(int x, int y) override;
  void Show() override;
  void Hide() override;
  // Thrust (when on), then one step of motion; the ship moves even at rest.
  void Advance() override;
  // Refused: ends the program with status -1.
  void Become(Visual* v) override;
  void Print(const char* title) override;
  // Turn one direction; the flame goes at once, the hull turns at the next
  // Advance or Show.
  virtual void Left();
  virtual void Right();
  // Turns thrust on or off; turning it off erases the flame.
  virtual void Thrust(boolean on);

  // Moves shot to the ship's nose and sends it along the ship's direction
  // at speed, on top of the ship's own velocity.
  void Fire(Sprite* shot, int speed);

 protected:
  void Erase_Drawn();
  void Erase_Drawn_Flame();
  void Draw_Current();

  std::int16_t thrust_count;
  std::int16_t num_directions;
  std::int16_t direction;
  Rocket** rockets;
  Rocket_Flame** flames;
  std::int16_t* x_vel;
  std::int16_t* y_vel;
  boolean flame_on;
  // What is on the screen: the hull of drawn_direction, with its flame when
  // flame_drawn. Only meaningful while visible.
  std::int16_t drawn_direction;
  boolean flame_drawn;
};
