// Ends with the run-time error that globe's range checks raise for the case
// named by argv[1]; none plots a dot and ends 0.
#include <cstdio>
#include <string_view>

#include <common/startup.h>
#include "dot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dot_fault CASE\n");
    return 2;
  }
  RegisterDrivers();
  OpenGraphics();
  const std::string_view fault = argv[1];
  Dot d{3, 0, 0, 95, true};
  if (fault == "index-0") DotAt(0);
  if (fault == "index-71") DotAt(71);
  if (fault == "colour-minus-1") CheckColor(-1);
  if (fault == "colour-65536") CheckColor(65536);
  if (fault == "x-at-16-bit-limit") d.x = 32767 - 319;
  if (fault == "y-at-16-bit-limit") d.y = -(32767 - 239);
  if (fault == "x-beyond-16-bits") d.x = 32767 - 319 + 1;
  if (fault == "y-beyond-16-bits") d.y = -(32767 - 239 + 1);
  if (fault == "too-large-to-round") d.x = 1e10;
  PlotDot(0, false, d);
  return 0;
}
