/*
 * Draws and steers a ship from tables with a hull, a flame and two thrust periods for each
 * direction. The constructor fills them before Show may use them. Advance erases, applies thrust,
 * lets Sprite move the ship and test its edges, then draws again. Left and Right change direction
 * without redrawing the hull, so drawn_direction and flame_drawn remember what is on the screen
 * and erasing still matches it.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <sprites/rocket.h>

namespace {

constexpr double full_turn = 6.2831852;
constexpr int speed_limit = 20;
constexpr int thrust_cycle = 32766;
// Larger than the highest thrust_count, 32765. Dividing a smaller radius or speed by it gives 0,
// so Fire adds nothing along such an axis.
constexpr int no_component = 32767;

std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

[[noreturn]] void fail(const char* second_line) {
  std::fprintf(stderr, "RocketShip::RocketShip()\n");
  std::fprintf(stderr, "%s", second_line);
  std::exit(-1);
}

double angle_of(int i, int n) { return i * full_turn / n; }

// The signed number of thrust steps per unit of velocity along an axis whose
// share of the direction is component; 32767 when it has practically none.
std::int16_t period_of(double component) {
  // Keeps the quotient within 16 bits. A sine or cosine is at most 1 in size, so the period is
  // never 0 and can be divided by; 0.3 gives 3, -0.5 gives -2.
  if (std::fabs(component) < 1.0 / 32767) return no_component;
  return static_cast<std::int16_t>(1.0 / component);
}

// One unit in the direction of the period's sign when the count is due.
int thrust_step(int count, std::int16_t period) {
  // A period of -2 yields 0 at count 1 and -1 at count 2, so the velocity changes every other
  // step.
  if (count % std::abs(period) != 0) return 0;
  return period > 0 ? 1 : -1;
}

}  // namespace

// Sprite is told 0 for visible, since its constructor would draw the image before the tables
// exist; drawing waits for Show at the end.
RocketShip::RocketShip(int directions, Display* display_, int x_, int y_, int vx_, int vy_,
                       int min_x_, int min_y_, int max_x_, int max_y_, Edge_Behavior edge_,
                       boolean visible_)
    : Sprite(display_, new Rocket(0.0f, 15), x_, y_, vx_, vy_, min_x_, min_y_, max_x_, max_y_,
             edge_, 0),
      thrust_count(0),
      num_directions(0),
      direction(0),
      rockets(nullptr),
      flames(nullptr),
      x_vel(nullptr),
      y_vel(nullptr),
      flame_on(0),
      drawn_direction(0),
      flame_drawn(0) {
  if (directions <= 0) fail("    Called with <= 0 number of directions\n");
  num_directions = wrap16(directions);
  const int n = num_directions;

  rockets = new (std::nothrow) Rocket*[n]();
  if (rockets == nullptr) fail("    Out of memory error (new Rocket*).\n");
  flames = new (std::nothrow) Rocket_Flame*[n]();
  if (flames == nullptr) fail("    Out of memory error (new Flame*).\n");
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(angle_of(i, n));
    rockets[i] = new (std::nothrow) Rocket(a, 15);
    if (rockets[i] == nullptr) fail("    Out of memory error (new Rocket).\n");
    flames[i] = new (std::nothrow) Rocket_Flame(a, 12);
    if (flames[i] == nullptr) fail("    Out of memory error (new Flame).\n");
  }

  x_vel = new (std::nothrow) std::int16_t[n];
  if (x_vel == nullptr) fail("    Out of memory error (new x_vel).\n");
  y_vel = new (std::nothrow) std::int16_t[n];
  if (y_vel == nullptr) fail("    Out of memory error (new y_vel).\n");
  for (int i = 0; i < n; ++i) {
    const double a = angle_of(i, n);
    // Screen y grows downwards, so nose up is a negative y period.
    y_vel[i] = period_of(-std::cos(a));
    x_vel[i] = period_of(std::sin(a));
  }

  flame_on = 0;
  if (visible_) Show();
}

RocketShip::~RocketShip() {
  // Erasing needs the tables, so it comes before they are freed. It also leaves visible at 0, so
  // Sprite's destructor does not touch the null image.
  Hide();
  delete[] x_vel;
  delete[] y_vel;
  for (int i = 0; i < num_directions; ++i) {
    if (rockets != nullptr) delete rockets[i];
    if (flames != nullptr) delete flames[i];
  }
  delete[] rockets;
  delete[] flames;
  // The angle-0 hull was made by the ship for its Sprite part.
  delete image;
  image = nullptr;
}

// Needs x and y as they were at drawing time, so callers erase before they move.
void RocketShip::Erase_Drawn() {
  rockets[drawn_direction]->Vanish(display, x, y);
  Erase_Drawn_Flame();
}

void RocketShip::Erase_Drawn_Flame() {
  if (flame_drawn) flames[drawn_direction]->Vanish(display, x, y);
  flame_drawn = 0;
}

void RocketShip::Draw_Current() {
  rockets[direction]->Appear(display, x, y);
  if (flame_on) flames[direction]->Appear(display, x, y);
  drawn_direction = direction;
  flame_drawn = flame_on ? 1 : 0;
}

void RocketShip::Goto(int new_x, int new_y) {
  if (visible) Erase_Drawn();
  x = wrap16(new_x);
  y = wrap16(new_y);
  if (visible) Draw_Current();
}

void RocketShip::Show() {
  if (visible || inert()) return;
  visible = 1;
  Draw_Current();
}

void RocketShip::Hide() {
  if (!visible) return;
  visible = 0;
  Erase_Drawn();
}

void RocketShip::Advance() {
  if (inert()) return;
  const int r = image_radius();
  if (visible) Erase_Drawn();
  if (flame_on) {
    thrust_count = wrap16((thrust_count + 1) % thrust_cycle);
    // With vx at 20 and a step to the right due, nvx is 21 and the step of vy is lost too.
    const int nvx = vx + thrust_step(thrust_count, x_vel[direction]);
    const int nvy = vy + thrust_step(thrust_count, y_vel[direction]);
    // A step past the limit on either axis is dropped on both.
    if (std::abs(nvx) <= speed_limit && std::abs(nvy) <= speed_limit) {
      vx = wrap16(nvx);
      vy = wrap16(nvy);
    }
  }
  // Unlike Sprite::Advance, this tests the edges at zero velocity too. Edge_Vanish may clear
  // visible here, hence the second test before drawing.
  Move_And_Meet_Edges(r);
  if (visible) Draw_Current();
}

void RocketShip::Left() {
  // flame_drawn is 0 whenever the ship is hidden, so nothing is erased then. With 8 directions, 0
  // steps to -1 and becomes 7.
  Erase_Drawn_Flame();
  direction = wrap16(direction - 1);
  if (direction < 0) direction = wrap16(num_directions - 1);
}

void RocketShip::Right() {
  Erase_Drawn_Flame();
  direction = wrap16(direction + 1);
  if (direction == num_directions) direction = 0;
}

void RocketShip::Thrust(boolean on) {
  if (!on) Erase_Drawn_Flame();
  flame_on = on;
}

// Hiding the shot first lets Goto move it undrawn until Show. With radius 15, speed 8 and nose up,
// the shot starts 15 above the ship's centre and its vy is the ship's minus 8.
void RocketShip::Fire(Sprite* shot, int speed) {
  if (shot == nullptr) return;
  const int d = direction;
  const int r = image_radius();
  shot->Hide();
  shot->Goto(wrap16(x + wrap16(r / x_vel[d])), wrap16(y + wrap16(r / y_vel[d])));
  const std::int16_t s = wrap16(speed);
  shot->Direction(wrap16(Vx() + wrap16(s / x_vel[d])), wrap16(Vy() + wrap16(s / y_vel[d])));
  shot->Show();
}

void RocketShip::Become(Visual*) {
  std::fprintf(stderr, "RocketShip cannot 'Become' anything.\n");
  std::fprintf(stderr, "   call to RocketShip::Become() was made\n");
  std::exit(-1);
}

void RocketShip::Print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Rocketship: Image name = %s\n", image != nullptr ? image->Name() : "");
  std::printf("        Number of directions = %d\n", num_directions);
  std::printf("        location = (%d,%d), velocity = (%d,%d)\n", x, y, vx, vy);
  Print_State_Lines();
  std::printf("        Flame is %s\n", flame_on ? "on" : "off");
}
