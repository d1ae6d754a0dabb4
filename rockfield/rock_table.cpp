/*
 * Holds the rock table and its counts, fills them with random starting rocks and drives the main
 * loop. The display and the shapes must exist before rocks are made, since each new sprite takes
 * both. Every pass moves the rocks first, then lets the collision rules change the same table and
 * counts.
 */
#include <cstdint>

#include <velmora/graphics.h>
#include <velmora/runtime.h>

#include <sprites/asterlib.h>
#include "rock_field.h"

Rock_Entry rocks[rock_table_size];
std::int16_t num_total = 14;
std::int16_t num_big = 2;
std::int16_t num_med = 4;
std::int16_t num_small = 8;

Visual* Bigs = nullptr;
Visual* Meds = nullptr;
Visual* Smalls = nullptr;

long rocks_created = 0;
long rocks_destroyed = 0;

namespace {

// The middle half of an axis: products in 32 bits, divisions truncating.
int random_in_middle(int length) {
  // At length 640 a draw of 16384 gives 160 + 160 = 320.
  const std::int32_t spread = static_cast<std::int32_t>(velmora::rand()) * (length / 2);
  return length / 4 + spread / 32767;
}

}  // namespace

int randx() { return random_in_middle(disp->width()); }

int randy() { return random_in_middle(disp->height()); }

int randv() {
  // The scaled draw is 0 to 13 before 7 is subtracted; 18000 gives 7 - 7 = 0 and is drawn again.
  int v = 0;
  while (v == 0) v = (static_cast<std::int32_t>(velmora::rand()) * 13) / 32767 - 7;
  return v;
}

Sprite* new_rock(Visual* shape, int x, int y, int vx, int vy) {
  ++rocks_created;
  return new Sprite(disp, shape, x, y, vx, vy, 0, 0, -1, -1, Edge_Wrap, 1);
}

void delete_rock(Sprite* rock) {
  ++rocks_destroyed;
  delete rock;
}

void create_rock_shapes() {
  Bigs = new Big_Rock(9);
  Meds = new Med_Rock(10);
  Smalls = new Small_Rock(12);
}

void create_starting_rocks() {
  for (int i = 0; i < 14; ++i) {
    rocks[i].size = i < 2 ? Size_Big : i < 6 ? Size_Medium : Size_Small;
    Visual* shape = i < 2 ? Bigs : i < 6 ? Meds : Smalls;
    // The random values are drawn in this order.
    const int vy = randv();
    const int vx = randv();
    const int y = randy();
    const int x = randx();
    rocks[i].sprite = new_rock(shape, x, y, vx, vy);
  }
  num_total = 14;
  num_big = 2;
  num_med = 4;
  num_small = 8;
}

void advance_rocks() {
  for (int i = 0; i < num_total; ++i) rocks[i].sprite->Advance();
}

void run_rock_field() {
  while (!kbhit()) {
    advance_rocks();
    check_collisions();
  }
}

void remove_all_rocks() {
  for (int i = 0; i < num_total; ++i) delete_rock(rocks[i].sprite);
  // Clears the whole table, because entries past num_total can still point to sprites already
  // destroyed.
  for (Rock_Entry& entry : rocks) entry = Rock_Entry{nullptr, Size_Small};
  num_total = num_big = num_med = num_small = 0;
}
