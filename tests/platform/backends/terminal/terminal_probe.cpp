// A small program on the classic API for the terminal tests: draws one of a
// few fixed pictures and either notes every key getch gives in a file
// (PROBE_KEYS) or, on some keys, ends in one of the ways a program can end.
#include <sys/mman.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "velmora/graphics.h"
#include "velmora/runtime.h"

namespace {

// PROBE_PICTURE: fill (all colour 15), stripes (sixteen columns of the
// colours 0 to 15), line (one pixel row of colour 14 across the middle).
void draw_picture(std::string_view picture) {
  const int width = getmaxx() + 1;
  const int height = getmaxy() + 1;
  if (picture == "fill") {
    setcolor(15);
    for (int y = 0; y < height; ++y) line(0, y, width - 1, y);
  } else if (picture == "stripes") {
    for (int x = 0; x < width; ++x) {
      setcolor(x * 16 / width);
      line(x, 0, x, height - 1);
    }
  } else if (picture == "line") {
    setcolor(14);
    line(0, height / 2, width - 1, height / 2);
  }
}

// Calls itself until the stack runs out (the bound is never reached).
volatile int deepest = 1 << 30;
[[gnu::noinline]] int overflow(int depth) {
  volatile char room[1024];
  room[0] = static_cast<char>(depth);
  if (depth >= deepest) return room[0];
  return overflow(depth + 1) + room[0];
}

// Ways out from inside a call, as a kit would take them.
[[gnu::noinline]] void end_deep_inside(int key) {
  switch (key) {
    case 'e': velmora::RunError(velmora::DivisionByZero);
    case 'x': std::exit(3);
    case 'a': std::abort();
    case 'o': std::exit(overflow(0));
    case 's': {
      // A store to a page that may only be read: a real SIGSEGV in every
      // build (a null store would be caught by the sanitizer's own check).
      void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 1;
      break;
    }
    default: break;
  }
}

}  // namespace

int main() {
  registerbgidriver(&EGAVGA_driver);
  registerbgidriver(&CGA_driver);
  registerbgidriver(&IBM8514_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (int code = graphresult(); code != grOk) {
    std::fprintf(stderr, "terminal_probe: %s\n", grapherrormsg(code));
    return 1;
  }
  const char* picture = std::getenv("PROBE_PICTURE");
  draw_picture(picture ? picture : "fill");
  const char* keys_file = std::getenv("PROBE_KEYS");
  for (;;) {
    while (!kbhit()) {
    }
    int key = getch();
    int code = key == 0 ? getch() : 0;
    if (keys_file != nullptr) {
      if (std::FILE* file = std::fopen(keys_file, "a")) {
        std::fprintf(file, "%d %d\n", key, code);
        std::fclose(file);
      }
    }
    if (key == 'q' || key == 27) break;
    // Noting keys, every other key is only noted.
    if (keys_file != nullptr) continue;
    // A report while the picture is up, as a kit's error report would be.
    if (key == 'w') std::fprintf(stderr, "terminal_probe: a report while shown\n");
    end_deep_inside(key);
  }
  closegraph();
  return 0;
}
