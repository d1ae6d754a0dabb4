// A tiny program for the tests that need a real process: argv[1] says what
// it does. Lines on stdout tell the test where it has got to.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "velmora/graphics.h"
#include "velmora/runtime.h"
#include "velmora/test_support/screen.h"

namespace {

void say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

void open_graphics() {
  for (const DriverImage* image : velmora::test_support::all_drivers) registerbgidriver(image);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

// Prints the line of the next statement, for the place in the error report.
void next_line(int line) {
  std::printf("%d\n", line + 1);
  std::fflush(stdout);
}

int run(std::string_view what) {
  if (what == "settings") {
    kbhit();
    say("started");
    return 0;
  }
  if (what == "draw-unopened") {
    cleardevice();
    return 0;
  }
  if (what == "draw-after-failure") {
    open_graphics();
    say("opened");
    cleardevice();
    return 0;
  }
  if (what == "draw-unregistered") {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    putpixel(1, 1, 1);
    return 0;
  }
  if (what == "draw-after-close") {
    open_graphics();
    kbhit();
    closegraph();
    getmaxx();
    return 0;
  }
  if (what == "loop") {
    // The end sequence of a program: loop until a key, read it, text mode.
    open_graphics();
    say("ready");
    while (!kbhit()) {
    }
    std::printf("key %d\n", getch());
    restorecrtmode();
    say("ended");
    return 0;
  }
  if (what == "keys") {
    // Reads keys for ever: only a second signal ends it.
    open_graphics();
    say("ready");
    for (;;) {
      if (kbhit()) std::printf("key %d\n", getch());
      std::fflush(stdout);
    }
  }
  if (what == "exit-3") {
    open_graphics();
    kbhit();
    std::exit(3);
  }
  // Run-time errors, after one frame so that a recording has something.
  open_graphics();
  kbhit();
  if (what == "run-error") {
    next_line(__LINE__);
    velmora::RunError(velmora::HeapOverflow);
  }
  if (what == "divide-by-zero") {
    next_line(__LINE__);
    velmora::RealDivide(1, 0);
  }
  if (what == "quotient-overflow") {
    next_line(__LINE__);
    velmora::RealDivide(1e300, 1e-300);
  }
  if (what == "not-finite") {
    next_line(__LINE__);
    velmora::CheckReal(std::numeric_limits<double>::quiet_NaN());
  }
  if (what == "round-too-large") {
    next_line(__LINE__);
    velmora::RoundReal(2147483647.5);
  }
  if (what == "round-nan") {
    next_line(__LINE__);
    velmora::RoundReal(std::numeric_limits<double>::quiet_NaN());
  }
  if (what == "round-too-small") {
    next_line(__LINE__);
    velmora::RoundReal(-2147483648.0);
  }
  if (what == "out-of-16-bits") {
    next_line(__LINE__);
    velmora::CheckInt16(32768);
  }
  say("unknown command");
  return 99;
}

}  // namespace

int main(int argc, char** argv) { return run(argc > 1 ? argv[1] : ""); }
