// Ends with the run-time error that the tile module raises for the case named
// by argv[1]: zero-weight (200), too-large (207); none draws a tile and ends 0.
#include <cstdio>
#include <string_view>

#include <common/startup.h>
#include <tiles/tiles.h>

namespace {

Tile Square(double x, double z) {
  Tile t{};
  t.color = 14;
  SetPoint(t.corners[0], x, 0, z);
  SetPoint(t.corners[1], x + 10, 0, 0);
  SetPoint(t.corners[2], x + 10, 10, 0);
  SetPoint(t.corners[3], x, 10, 0);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tile_fault zero-weight|too-large|none\n");
    return 2;
  }
  RegisterDrivers();
  OpenTileScreen();
  const std::string_view fault = argv[1];
  if (fault == "zero-weight") DrawTile(Square(0, -300));  // corner 1 at the eye
  if (fault == "too-large") DrawTile(Square(1e10, 0));
  if (fault == "none") DrawTile(Square(0, 0));
  return 0;
}
