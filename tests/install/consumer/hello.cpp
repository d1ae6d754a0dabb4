// hello.cpp: a yellow diagonal until a key is pressed.
#include <velmora/graphics.h>
#include <velmora/runtime.h>

int main() {
  registerbgidriver(&EGAVGA_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return 1;
  setcolor(14);
  line(0, 0, getmaxx(), getmaxy());
  while (!kbhit()) delay(10);
  getch();
  closegraph();
}
