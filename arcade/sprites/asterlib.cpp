/*
 * Builds the outlines of the rocks, ships, shot, rocket and flame. Each constructor hands a
 * colour, radius and name to Vector_Shape, then copies a corner table into heap-allocated Points
 * on the inherited list and records the table's length in num_points. The rocket and flame turn
 * their tables by the angle first. The shapes own their Points, so each destructor walks the list
 * and deletes them.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>

#include <sprites/asterlib.h>

namespace {

// An offset from the shape's origin, with y growing downwards as on the screen; that is why the
// rocket's nose is at (0, -10).
struct Corner {
  int x, y;
};

// Corner tables in the order the constructors add them.
constexpr Corner big_rock_corners[] = {{0, 20},   {14, 14},   {20, 0},  {14, -14},
                                       {0, -20},  {-14, -14}, {-20, 0}, {-14, 14}};
constexpr Corner med_rock_corners[] = {{0, 10},  {7, 7},   {10, 0},  {7, -7},
                                       {0, -10}, {-7, -7}, {-10, 0}, {-7, 7}};
constexpr Corner small_rock_corners[] = {{0, 5},  {3, 3},   {5, 0},  {3, -3},
                                         {0, -5}, {-3, -3}, {-5, 0}, {-3, 3}};
// The ninth and tenth corners repeat the first and the fourth, which draws
// the line across the hull.
constexpr Corner big_ship_corners[] = {{-10, -5}, {-6, -10}, {6, -10}, {10, -5}, {15, 0},
                                       {10, 5},   {-10, 5},  {-15, 0}, {-10, -5}, {10, -5}};
constexpr Corner small_ship_corners[] = {{-5, -2}, {-3, -5}, {3, -5}, {5, -2}, {7, 0},
                                         {5, 2},   {-5, 2},  {-7, 0}, {-5, -2}, {5, -2}};
constexpr Corner shot_corners[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr Corner rocket_corners[] = {{0, -10}, {6, 7}, {0, 3}, {-6, 7}};
// The flame starts in the hull's tail notch at (0, 3), and (3, 5) and (-3, 5) are the midpoints of
// the hull's two tail edges. It fits the hull only while both tables agree and both shapes get the
// same angle.
constexpr Corner flame_corners[] = {{3, 5}, {0, 10}, {-3, 5}, {0, 3}};

// Must be at least the length of the longest table, now the ships' ten corners, because
// add_corners fills an array of this size without checking.
constexpr std::size_t most_corners = 10;

// Allocates one Point per corner before adding any, then adds them in table
// order. Out of memory ends the program; a Point the list refuses is
// reported and freed, since the list will not hand it back for freeing.
void add_corners(Point_List* list, std::span<const Corner> corners, const char* class_name) {
  Point* made[most_corners] = {};
  bool all_made = true;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // The nothrow form returns null on failure instead of throwing, which lets the loop finish and
    // the failure be reported below.
    made[i] = new (std::nothrow) Point;
    if (made[i] == nullptr) all_made = false;
  }
  if (!all_made) {
    std::fprintf(stderr, "%s::%s()\n", class_name, class_name);
    std::fprintf(stderr, "          Out of memory error (new Point)\n");
    std::exit(-1);
  }
  for (std::size_t i = 0; i < corners.size(); ++i) {
    made[i]->x = static_cast<std::int16_t>(corners[i].x);
    made[i]->y = static_cast<std::int16_t>(corners[i].y);
    if (list->Add_element(made[i]) != 1) {
      std::fprintf(stderr, "Error creating %s\n", class_name);
      delete made[i];
    }
  }
}

// Adds 0.5 and truncates toward zero: -5.5 becomes -5, not -6.
int shift_and_truncate(double value) {
  // Whole negative values therefore move one towards zero: at angle 0 the nose's y of -10 becomes
  // -9.5 and then -9, while 7 stays 7.
  value += 0.5;
  // Converting a NaN or an infinity to int is undefined, so such a corner coordinate becomes 0.
  if (!std::isfinite(value)) return 0;  // only a non-finite angle gets here
  return static_cast<int>(value);
}

// The corners turned clockwise on the screen by angle radians.
void add_turned_corners(Point_List* list, std::span<const Corner, 4> base, float angle,
                        const char* class_name) {
  // With y pointing down, this rotation turns clockwise: at a quarter turn the nose (0, -10) lands
  // on (10, 0), pointing right. The fixed span length of 4 makes a table of another size fail to
  // compile rather than overrun the array.
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  Corner turned[4];
  for (std::size_t i = 0; i < base.size(); ++i) {
    turned[i].x = shift_and_truncate(c * base[i].x - s * base[i].y);
    turned[i].y = shift_and_truncate(s * base[i].x + c * base[i].y);
  }
  add_corners(list, turned, class_name);
}

void free_points(Point_List* list) {
  // Next() runs after the current Point is deleted, so the list must be able to advance without
  // reading that Point.
  for (Point* p = list->First(); p != nullptr; p = list->Next()) delete p;
}

std::int16_t count_of(std::span<const Corner> corners) {
  return static_cast<std::int16_t>(corners.size());
}

}  // namespace

Big_Rock::Big_Rock(int color) : Vector_Shape(color, 20, "BIG_Rock", nullptr) {
  add_corners(points, big_rock_corners, "Big_Rock");
  num_points = count_of(big_rock_corners);
}
// A derived destructor runs before that of Vector_Shape, so the inherited list can still be walked
// here.
Big_Rock::~Big_Rock() { free_points(points); }
void Big_Rock::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Big_Rock: color = %d\n", draw_color);
}

Med_Rock::Med_Rock(int color) : Vector_Shape(color, 10, "MED_Rock", nullptr) {
  add_corners(points, med_rock_corners, "Med_Rock");
  num_points = count_of(med_rock_corners);
}
Med_Rock::~Med_Rock() { free_points(points); }
void Med_Rock::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Med_Rock: color = %d\n", draw_color);
}

Small_Rock::Small_Rock(int color) : Vector_Shape(color, 5, "SMALL_Rock", nullptr) {
  add_corners(points, small_rock_corners, "Small_Rock");
  num_points = count_of(small_rock_corners);
}
Small_Rock::~Small_Rock() { free_points(points); }
void Small_Rock::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Small_Rock: color = %d\n", draw_color);
}

// The radius is given by hand, not worked out from the table: 12 here, although the hull's tips
// reach 15 to either side.
Big_Ship::Big_Ship(int color) : Vector_Shape(color, 12, "BIG_Ship", nullptr) {
  add_corners(points, big_ship_corners, "Big_Ship");
  num_points = count_of(big_ship_corners);
}
Big_Ship::~Big_Ship() { free_points(points); }
void Big_Ship::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Big_Ship: color = %d\n", draw_color);
}

// The small ship has always answered to the big ship's name.
Small_Ship::Small_Ship(int color) : Vector_Shape(color, 6, "BIG_Ship", nullptr) {
  add_corners(points, small_ship_corners, "Small_Ship");
  num_points = count_of(small_ship_corners);
}
Small_Ship::~Small_Ship() { free_points(points); }
void Small_Ship::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Small_Ship: color = %d\n", draw_color);
}

Shot::Shot(int color) : Vector_Shape(color, 1, "Shot", nullptr) {
  add_corners(points, shot_corners, "Shot");
  num_points = count_of(shot_corners);
}
Shot::~Shot() { free_points(points); }
void Shot::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Shot: color = %d\n", draw_color);
}

Rocket::Rocket(float angle, int color) : Vector_Shape(color, 10, "Rocket", nullptr) {
  add_turned_corners(points, rocket_corners, angle, "Rocket");
  // Turning keeps the number of corners, so the unturned table gives the right count. The angle
  // itself is not stored.
  num_points = count_of(rocket_corners);
}
Rocket::~Rocket() { free_points(points); }
void Rocket::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Rocket: color = %d\n", draw_color);
}

Rocket_Flame::Rocket_Flame(float angle, int color)
    : Vector_Shape(color, 10, "Rocket_Flame", nullptr) {
  add_turned_corners(points, flame_corners, angle, "Rocket_Flame");
  num_points = count_of(flame_corners);
}
Rocket_Flame::~Rocket_Flame() { free_points(points); }
void Rocket_Flame::print(const char* title) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("Rocket_Flame: color = %d\n", draw_color);
}
