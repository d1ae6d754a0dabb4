#include "solids/kit_heap.h"

#include <array>

namespace velmora::solids {
namespace {

// Blocks given back wait here for the next request of the same size. Every
// draw takes and returns the same few sizes; the free store's own caches
// hold too few blocks of a size for a solid's depth nodes.
class Recycler {
 public:
  // A waiting block of `bytes`, or nullptr.
  void* take(std::size_t bytes) {
    List* list = find(bytes);
    if (list == nullptr || list->head == nullptr) return nullptr;
    Link* block = list->head;
    list->head = block->next;
    return block;
  }

  // Keeps the block for later; false when it cannot (too small to link, or
  // every list already serves another size).
  bool keep(void* block, std::size_t bytes) {
    if (bytes < sizeof(Link)) return false;
    List* list = find(bytes);
    if (list == nullptr) list = find(0);
    if (list == nullptr) return false;
    list->bytes = bytes;
    list->head = ::new (block) Link{list->head};
    return true;
  }

  // Hands every waiting block back to the free store.
  void empty() {
    for (List& list : lists_) {
      while (list.head != nullptr) {
        Link* block = list.head;
        list.head = block->next;
        ::operator delete(block);
      }
      list.bytes = 0;
    }
  }

 private:
  struct Link {
    Link* next;
  };
  struct List {
    std::size_t bytes = 0;  // 0: serves no size yet
    Link* head = nullptr;
  };

  List* find(std::size_t bytes) {
    for (List& list : lists_) {
      if (list.bytes == bytes) return &list;
    }
    return nullptr;
  }

  std::array<List, 8> lists_;
};

Recycler recycled_;

void* allocate_from_free_store(std::size_t bytes) {
  if (void* block = recycled_.take(bytes)) return block;
  if (void* block = ::operator new(bytes, std::nothrow)) return block;
  // Blocks kept for other sizes may be what the free store lacks.
  recycled_.empty();
  return ::operator new(bytes, std::nothrow);
}

void release_to_free_store(void* block, std::size_t bytes) {
  if (!recycled_.keep(block, bytes)) ::operator delete(block);
}

HeapHooks hooks_ = {allocate_from_free_store, release_to_free_store};
HeapUse in_use_ = {0, 0};

}  // namespace

HeapHooks set_heap_hooks(HeapHooks hooks) { return std::exchange(hooks_, hooks); }

HeapHooks default_heap_hooks() { return {allocate_from_free_store, release_to_free_store}; }

HeapUse heap_in_use() { return in_use_; }

void* take_block(std::size_t bytes, std::source_location where) {
  void* block = hooks_.allocate(bytes);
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
