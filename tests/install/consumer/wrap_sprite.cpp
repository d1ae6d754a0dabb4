// A big rock on a wrap display, standing over the right edge of the screen:
// its outline shows at both edges.
#include <displays/displays.h>
#include <sprites/asterlib.h>
#include <sprites/sprite.h>
#include <velmora/graphics.h>
#include <velmora/runtime.h>

int main() {
  Wrap_Raster_Display display("consumer", 0, 0);  // opens graphics: the whole screen
  Big_Rock rock(15);
  Sprite sprite(&display, &rock, 630, 240, 0, 0, 0, 0, display.width() - 1, display.height() - 1,
                Edge_Wrap, 1);
  sprite.Show();
  while (!kbhit()) delay(10);
}
