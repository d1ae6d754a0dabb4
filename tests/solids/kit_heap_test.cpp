#include "solids/kit_heap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

namespace {

using velmora::solids::give_back_block;
using velmora::solids::heap_in_use;
using velmora::solids::HeapUse;
using velmora::solids::take_block;

struct Held {
  unsigned char* block;
  std::size_t bytes;
  unsigned char fill;
};

// More sizes than the heap keeps lists for, some too small to link.
const std::size_t sizes[] = {1, 4, 7, 8, 12, 20, 24, 40, 64, 100, 152, 280};

// The default heap, as the programs use it: blocks held at the same time
// never overlap and keep what was written into them, over rounds in which
// every block is given back and taken again.
TEST(KitHeap, BlocksHeldTogetherAreApartAndKeepTheirContents) {
  const HeapUse before = heap_in_use();
  for (int round = 0; round < 3; ++round) {
    std::vector<Held> held;
    for (int copy = 0; copy < 3; ++copy) {
      for (std::size_t bytes : sizes) {
        const auto fill = static_cast<unsigned char>(held.size());
        auto* block = static_cast<unsigned char*>(take_block(bytes));
        std::memset(block, fill, bytes);
        held.push_back({block, bytes, fill});
      }
    }
    std::set<unsigned char*> starts;
    for (const Held& h : held) {
      starts.insert(h.block);
      for (std::size_t i = 0; i < h.bytes; ++i) ASSERT_EQ(h.block[i], h.fill) << h.bytes << " bytes";
    }
    EXPECT_EQ(starts.size(), held.size());
    EXPECT_EQ(heap_in_use().blocks, before.blocks + held.size());
    // Given back in another order than taken.
    for (std::size_t i = 0; i < held.size(); i += 2) give_back_block(held[i].block, held[i].bytes);
    for (std::size_t i = 1; i < held.size(); i += 2) give_back_block(held[i].block, held[i].bytes);
    EXPECT_EQ(heap_in_use(), before);
  }
}

TEST(KitHeap, ABlockGivenBackServesTheNextRequestOfItsSize) {
  void* first = take_block(280);
  give_back_block(first, 280);
  void* again = take_block(280);
  EXPECT_EQ(again, first);
  give_back_block(again, 280);
}

}  // namespace
