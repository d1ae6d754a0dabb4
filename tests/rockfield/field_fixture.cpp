/*
 * Sets up and clears away the state the rock field tests share, and checks that its parts agree.
 * SetUp gives a test a fresh display and zeroed counters, put adds rocks to the global table, and
 * TearDown removes them. table_faults compares the table with the counters, screen_faults compares
 * it with the pixels; both return a text of what disagrees, so a failed comparison with "" prints
 * the reasons.
 */
#include "field_fixture.h"

#include <cstdio>
#include <set>
#include <sstream>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include "captured_output.h"
#include "velmora/test_support/screen.h"

using velmora::test_support::lit_pixels;
using velmora::test_support::LitPixel;

// The tests' own display: the program's is made by its main module.
Display* disp = nullptr;

Visual* shape_for(Rock_Size size) {
  switch (size) {
    case Size_Big: return Bigs;
    case Size_Medium: return Meds;
    default: return Smalls;
  }
}

void RockField::SetUp() {
  velmora::testing::reset({});
  disp = new Wrap_Raster_Display(nullptr, 0, 0);
  // TearDown leaves the shapes in place, so they are made once and used again by later tests. The
  // bounce count also outlives a test and has to be restarted.
  if (Bigs == nullptr) create_rock_shapes();
  num_total = num_big = num_med = num_small = 0;
  rocks_created = rocks_destroyed = 0;
  restart_bounce_count();
}

void RockField::TearDown() {
  // The rocks go while disp still points to a live display.
  remove_all_rocks();
  delete disp;
  disp = nullptr;
}

void RockField::put(int i, Rock_Size size, int x, int y, int vx, int vy) {
  // i is normally the present num_total; a higher i would leave the rock outside the counted part
  // of the table.
  if (i == num_total) num_total = static_cast<std::int16_t>(num_total + 1);
  rocks[i] = Rock_Entry{new_rock(shape_for(size), x, y, vx, vy), size};
  switch (size) {
    case Size_Big: ++num_big; break;
    case Size_Medium: ++num_med; break;
    default: ++num_small; break;
  }
}

std::string image_name(Sprite* sprite) {
  const std::string dump = capture_output([&] { sprite->Print(nullptr); }).out;
  const std::string label = "Image name = ";
  const auto start = dump.find(label) + label.size();
  return dump.substr(start, dump.find('\n') - start);
}

std::string table_faults() {
  std::ostringstream faults;
  int counted[3] = {0, 0, 0};
  std::set<Sprite*> sprites;
  for (int i = 0; i < num_total; ++i) {
    // The range is checked first because the size serves as an index into counted.
    if (rocks[i].size < Size_Small || rocks[i].size > Size_Big) faults << "size of " << i << "; ";
    else ++counted[rocks[i].size];
    if (rocks[i].sprite == nullptr || !sprites.insert(rocks[i].sprite).second) {
      faults << "sprite of " << i << " missing or shared; ";
    }
  }
  // A big rock weighs 4, a medium 2 and a small 1, so the starting table has 4 * 2 + 2 * 4 + 8 =
  // 24. Merges and splits keep that sum, and 24 small rocks are the most it allows. Tables built
  // by hand with another mass fail here.
  if (4 * num_big + 2 * num_med + num_small != 24) faults << "mass; ";
  if (num_total > 24 || num_big + num_med + num_small != num_total) faults << "total; ";
  if (counted[Size_Big] != num_big || counted[Size_Medium] != num_med ||
      counted[Size_Small] != num_small) {
    faults << "counts " << num_big << "/" << num_med << "/" << num_small << " against entries "
           << counted[2] << "/" << counted[1] << "/" << counted[0] << "; ";
  }
  if (rocks_created - rocks_destroyed != num_total) {
    faults << "census: " << rocks_created << " made, " << rocks_destroyed << " destroyed; ";
  }
  return faults.str();
}

std::string screen_faults(bool each_rock_drawn) {
  std::ostringstream faults;
  const std::vector<LitPixel> before = lit_pixels();
  for (const LitPixel& p : before) {
    if (p.color != 9 && p.color != 10 && p.color != 12) {
      faults << "colour " << int(p.color) << " at (" << p.x << "," << p.y << "); ";
      break;
    }
  }
  std::size_t lit = before.size();
  for (int i = 0; i < num_total; ++i) {
    Sprite* rock = rocks[i].sprite;
    shape_for(rocks[i].size)->Vanish(disp, rock->X(), rock->Y());
    if (!each_rock_drawn) continue;
    const std::size_t now = lit_pixels().size();
    // Erasing a rock must lower the number of lit pixels. Pixels shared with an earlier rock are
    // already gone, so a rock passes only by pixels still left to it.
    if (now >= lit) faults << "rock " << i << " not drawn; ";
    lit = now;
  }
  const std::vector<LitPixel> stale = lit_pixels();
  if (!stale.empty()) {
    faults << stale.size() << " stale pixels, the first at (" << stale[0].x << "," << stale[0].y << "); ";
  }
  for (const LitPixel& p : before) putpixel(p.x, p.y, p.color);
  return faults.str();
}
