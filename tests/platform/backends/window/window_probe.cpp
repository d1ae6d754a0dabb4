// A small program on the classic API for the window tests: draws a fixed
// picture, waits for a key and prints what getch gave. With the argument
// "moving-dot" a yellow dot moves one pixel right every frame along a black
// row (back to its start after 100): each frame changes two pixels and
// nothing else.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "velmora/graphics.h"
#include "velmora/runtime.h"
#include "velmora/test_support/screen.h"

namespace {

// Sixteen colour columns above, sixteen colour rows below, one-pixel lines
// in white across both (every kind of edge a scaler can get wrong), and a
// white border that shows where the picture ends.
void draw_picture() {
  const int width = getmaxx() + 1;
  const int height = getmaxy() + 1;
  for (int x = 0; x < width; ++x) {
    setcolor(x * 16 / width);
    line(x, 0, x, height / 2 - 1);
  }
  for (int y = height / 2; y < height; ++y) {
    setcolor((y - height / 2) * 32 / height);
    line(0, y, width - 1, y);
  }
  setcolor(getmaxcolor());
  for (int x = 5; x < width; x += 40) line(x, 0, x, height - 1);
  for (int y = 7; y < height; y += 30) line(0, y, width - 1, y);
  const std::int16_t border[] = {0, 0, static_cast<std::int16_t>(width - 1), 0,
                                 static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(height - 1),
                                 0, static_cast<std::int16_t>(height - 1), 0, 0};
  drawpoly(5, border);
}

}  // namespace

int main(int argc, char** argv) {
  const bool moving_dot = argc > 1 && std::strcmp(argv[1], "moving-dot") == 0;
  for (const DriverImage* image : velmora::test_support::all_drivers) registerbgidriver(image);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (int code = graphresult(); code != grOk) {
    std::fprintf(stderr, "window_probe: %s\n", grapherrormsg(code));
    return 1;
  }
  draw_picture();
  // The row just below the middle is black but for the white lines.
  const int start = getmaxx() / 2, y = (getmaxy() + 1) / 2;
  unsigned under = getpixel(start, y);
  for (int frame = 0; !kbhit(); ++frame) {
    if (!moving_dot) continue;
    const int x = start + frame % 100, next = start + (frame + 1) % 100;
    putpixel(x, y, under);
    under = getpixel(next, y);
    putpixel(next, y, 14);  // yellow
  }
  int key = getch();
  if (key == 0)
    std::printf("key 0 %d\n", getch());
  else
    std::printf("key %d\n", key);
  closegraph();
  return 0;
}
