// A rock field on a headless VGA screen that tests build by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rock_field.h"

// Headless VGA, a fresh wrap display as disp, the three shapes, an empty
// table and the bounce count from its start; everything goes again after.
class RockField : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a rock of that size into entry i (drawn at once) and counts it.
  void put(int i, Rock_Size size, int x, int y, int vx, int vy);
  // The same, appended at the end of the table.
  void append(Rock_Size size, int x, int y, int vx, int vy) { put(num_total, size, x, y, vx, vy); }
};

Visual* shape_for(Rock_Size size);

// The shape's name as the sprite's dump reports it.
std::string image_name(Sprite* sprite);

// Mass, counts and census of the table; an empty string when all agree.
std::string table_faults();

// Whether every lit pixel belongs to the outline of a rock of the table:
// erasing every rock where the table says it is must leave the screen
// empty. The screen is put back as it was afterwards. With each_rock_drawn,
// also whether every rock had pixels of its own on the screen. An empty
// string when all holds.
std::string screen_faults(bool each_rock_drawn);
