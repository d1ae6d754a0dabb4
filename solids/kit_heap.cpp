/*
 * Passes block requests to the current pair of hooks and keeps a running total of the blocks and
 * bytes held.
 */
#include <solids/kit_heap.h>

namespace velmora::solids {
namespace {

void* allocate_from_free_store(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }
void release_to_free_store(void* block, std::size_t) { ::operator delete(block); }

HeapHooks hooks_ = {allocate_from_free_store, release_to_free_store};
HeapUse in_use_ = {0, 0};

}  // namespace

// Blocks taken earlier are released through the new hooks, so both pairs must agree if any are
// still held.
HeapHooks set_heap_hooks(HeapHooks hooks) { return std::exchange(hooks_, hooks); }

HeapHooks default_heap_hooks() { return {allocate_from_free_store, release_to_free_store}; }

HeapUse heap_in_use() { return in_use_; }

void* take_block(std::size_t bytes, velmora::source_location where) {
  void* block = hooks_.allocate(bytes);
  // Checked before counting, so a failed request leaves the totals unchanged.
  if (block == nullptr) velmora::RunError(velmora::HeapOverflow, where);
  ++in_use_.blocks;
  in_use_.bytes += bytes;
  return block;
}

void give_back_block(void* block, std::size_t bytes) {
  hooks_.release(block, bytes);
  --in_use_.blocks;
  in_use_.bytes -= bytes;
}

}  // namespace velmora::solids
