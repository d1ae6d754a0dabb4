#include "test_heap.h"

#include <cstdlib>
#include <new>

TestHeap* TestHeap::current_ = nullptr;

TestHeap::TestHeap() : previous_(velmora::solids::set_heap_hooks({allocate, release})) {
  if (current_ != nullptr) std::abort();  // one at a time
  current_ = this;
}

TestHeap::~TestHeap() {
  velmora::solids::set_heap_hooks(previous_);
  for (auto& [block, bytes] : live_) ::operator delete(block);
  current_ = nullptr;
}

void* TestHeap::allocate(std::size_t bytes) {
  TestHeap& heap = *current_;
  ++heap.allocations_;
  if (heap.left_ == 0) return nullptr;
  --heap.left_;
  void* block = ::operator new(bytes);
  heap.live_.emplace(block, bytes);
  return block;
}

void TestHeap::release(void* block, std::size_t bytes) {
  TestHeap& heap = *current_;
  auto found = heap.live_.find(block);
  // A block given back with another size than it was taken with is a kit fault.
  if (found == heap.live_.end() || found->second != bytes) std::abort();
  heap.live_.erase(found);
  ::operator delete(block);
}
