// The rock field: the rock table, the shared rock shapes, the random
// placement, one pass of the main loop and the collision rules.
#pragma once

#include <cstdint>

#include <displays/displays.h>
#include <sprites/sprite.h>
#include <sprites/visuals.h>

// The numeric order matters: a colliding pair is ordered by it.
enum Rock_Size : std::int16_t { Size_Small = 0, Size_Medium = 1, Size_Big = 2 };

struct Rock_Entry {
  Sprite* sprite;  // owned by the table
  Rock_Size size;  // agrees with the shape the sprite shows
};

// Mass 4 per big, 2 per medium and 1 per small rock always adds up to 24,
// so there are never more than 24 rocks.
constexpr int rock_table_size = 42;

// The one display. The program's main module defines it and creates it by
// static initialisation, before main runs; tests define their own.
extern Display* disp;

// Entries 0 .. num_total - 1 are in use, in no particular order.
extern Rock_Entry rocks[rock_table_size];
extern std::int16_t num_total;
extern std::int16_t num_big;
extern std::int16_t num_med;
extern std::int16_t num_small;

// The one shape of each size, shown by every rock of that size.
extern Visual* Bigs;
extern Visual* Meds;
extern Visual* Smalls;

// A random x from width/4 to width/4 + width/2, and the same for y.
int randx();
int randy();
// A random velocity component: -7 .. -1 or 1 .. 6, never 0.
int randv();

// Bigs, Meds and Smalls in colours 9, 10 and 12.
void create_rock_shapes();
// Entries 0 and 1 big, 2 to 5 medium, 6 to 13 small, near the middle of the
// display with random velocities, drawn at once.
void create_starting_rocks();
// Advance every rock of the table, in table order.
void advance_rocks();
// Passes (advance, then collisions) until a key is waiting; the key stays.
void run_rock_field();

// Resolves touching pairs, one per scan from the start, until none is left.
void check_collisions();
// Applies the rule for the touching entries a and b, rocks[a].size >=
// rocks[b].size: merge, split or bounce. May append an entry or remove b.
void collide(int a, int b);

// A rock sprite as the field makes them: whole display, wrapping, visible.
Sprite* new_rock(Visual* shape, int x, int y, int vx, int vy);
// Destroys a rock sprite (erasing it if it is still visible).
void delete_rock(Sprite* rock);
// How many rock sprites new_rock made and delete_rock destroyed.
extern long rocks_created;
extern long rocks_destroyed;

// For tests: empties the table and sets every count to 0.
void remove_all_rocks();
// For tests: the bounce count starts again as at the start of a run.
void restart_bounce_count();
