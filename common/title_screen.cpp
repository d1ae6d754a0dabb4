/*
 * Draws two centred text lines, 20 pixels apart vertically, and leaves centred justification in
 * force.
 */
#include <common/startup.h>
#include "velmora/graphics.h"
#include "velmora/runtime.h"

void ShowTitleScreen() {
  cleardevice();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  outtextxy(getmaxx() / 2, getmaxy() / 2, "Velmora");
  outtextxy(getmaxx() / 2, getmaxy() / 2 + 20, "by Orrelby");
  delay(2500);
  cleardevice();
}
