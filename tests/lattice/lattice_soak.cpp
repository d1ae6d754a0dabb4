// Runs passes of the lattice (100000 unless the first argument says) and
// reports the heap after the first pass and after the last: the kit's own
// count and the C library's bytes in use. Ends with status 0 when both are
// level, 1 when not.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include <lattice/scene.h>
#include <solids/kit_heap.h>
#include <common/startup.h>

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 100000;
  RegisterDrivers();
  OpenGraphics();
  BuildScene();

  Pass();
  const velmora::solids::HeapUse kit_first = velmora::solids::heap_in_use();
  const std::size_t malloc_first = mallinfo2().uordblks;
  for (long pass = 1; pass < passes; ++pass) Pass();
  const velmora::solids::HeapUse kit_last = velmora::solids::heap_in_use();
  const std::size_t malloc_last = mallinfo2().uordblks;

  std::printf("passes %ld\n", passes);
  std::printf("kit blocks %zu -> %zu, bytes %zu -> %zu\n", kit_first.blocks, kit_last.blocks,
              kit_first.bytes, kit_last.bytes);
  std::printf("malloc bytes %zu -> %zu\n", malloc_first, malloc_last);
  return kit_first == kit_last && malloc_first == malloc_last ? 0 : 1;
}
