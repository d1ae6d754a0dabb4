// A solid of one yellow square, 100 units wide, filled at the centre of the
// screen without perspective.
#include <solids/solids.h>
#include <velmora/graphics.h>
#include <velmora/runtime.h>

Polygon3D Square;
Solid Body;

int main() {
  registerbgidriver(&EGAVGA_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return 1;
  Square.Init(IdentityMatrix, 14);
  Square.AddVertex(-50, -50);
  Square.AddVertex(-50, 50);
  Square.AddVertex(50, 50);
  Square.AddVertex(50, -50);
  Body.Init(IdentityMatrix);
  Body.AddPart(Square);
  Body.Draw(IdentityMatrix, true, false);
  while (!kbhit()) delay(10);
  getch();
  closegraph();
}
