// One magenta tile, 80 x 60, facing the viewer at the centre of the tile
// screen (mode 1: 640 x 350 on VGA).
#include <common/startup.h>
#include <tiles/tiles.h>
#include <velmora/graphics.h>
#include <velmora/runtime.h>

int main() {
  RegisterDrivers();
  OpenTileScreen();
  Tile tile{};
  tile.color = 13;
  SetPoint(tile.corners[0], -40, -30, 0);
  SetPoint(tile.corners[1], 40, -30, 0);
  SetPoint(tile.corners[2], 40, 30, 0);
  SetPoint(tile.corners[3], -40, 30, 0);
  DrawTile(tile);
  while (!kbhit()) delay(10);
  getch();
  restorecrtmode();
}
