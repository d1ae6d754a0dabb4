// The kit's heap for tests: counts what the kit takes, can run out after a
// given number of blocks, and at the end gives back every block the kit
// still holds (the kit never releases its vertex and part nodes itself).
#pragma once

#include <cstddef>
#include <limits>
#include <unordered_map>

#include <solids/kit_heap.h>

class TestHeap {
 public:
  TestHeap();
  ~TestHeap();
  TestHeap(const TestHeap&) = delete;
  TestHeap& operator=(const TestHeap&) = delete;

  // The next `blocks` allocations succeed; every one after them fails.
  void run_out_after(std::size_t blocks) { left_ = blocks; }
  // Allocations asked for since the start, failed ones included.
  std::size_t allocations() const { return allocations_; }
  std::size_t blocks_in_use() const { return live_.size(); }

 private:
  static void* allocate(std::size_t bytes);
  static void release(void* block, std::size_t bytes);

  static TestHeap* current_;
  velmora::solids::HeapHooks previous_;
  std::unordered_map<void*, std::size_t> live_;
  std::size_t left_ = std::numeric_limits<std::size_t>::max();
  std::size_t allocations_ = 0;
};
