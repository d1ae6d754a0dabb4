// A page whose every frame is the one before: one picture, then frames
// shown until the key that VELMORA_FRAMES gives ends it.
#include <common/startup.h>
#include <velmora/graphics.h>
#include <velmora/runtime.h>

int main() {
  RegisterDrivers();
  OpenGraphics();
  if (graphresult() != grOk) return 1;
  setcolor(getmaxcolor());
  line(0, 0, getmaxx(), getmaxy());
  line(getmaxx(), 0, 0, getmaxy());
  outtextxy(40, 40, "still");
  while (!kbhit()) {
  }
  getch();
  closegraph();
  return 0;
}
