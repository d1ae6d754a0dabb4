// The kit's heap. Every node and buffer the kit takes comes from here, so its
// use can be counted and, in tests, the heap can be made to run out.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "velmora/runtime.h"

namespace velmora::solids {

// Where blocks come from. allocate returns nullptr when no memory is left;
// release takes back a block with the size it was taken with.
struct HeapHooks {
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block, std::size_t bytes);
};

// The hooks in use from now on; returns the ones they replace. The defaults
// take blocks with new(std::nothrow).
HeapHooks set_heap_hooks(HeapHooks hooks);
HeapHooks default_heap_hooks();

// Blocks the kit holds now, and their size in bytes.
struct HeapUse {
  std::size_t blocks;
  std::size_t bytes;
  friend bool operator==(const HeapUse&, const HeapUse&) = default;
};
HeapUse heap_in_use();

// A block of `bytes`; run-time error 203 when the heap is exhausted.
void* take_block(std::size_t bytes, velmora::source_location where = velmora::source_location::current());
void give_back_block(void* block, std::size_t bytes);

// A T made in a block of its own.
template <class T, class... Args>
T* take(Args&&... args) {
  // Braces for an aggregate: clang 14 has no parenthesised aggregate init.
  if constexpr (std::is_aggregate_v<T>) {
    return ::new (take_block(sizeof(T))) T{std::forward<Args>(args)...};
  } else {
    return ::new (take_block(sizeof(T))) T(std::forward<Args>(args)...);
  }
}
template <class T>
void give_back(T* object) {
  object->~T();
  give_back_block(object, sizeof(T));
}

// n default-initialised Ts in one block.
template <class T>
T* take_array(std::size_t n) {
  T* first = static_cast<T*>(take_block(n * sizeof(T)));
  std::uninitialized_default_construct_n(first, n);
  return first;
}
template <class T>
void give_back_array(T* first, std::size_t n) {
  std::destroy_n(first, n);
  give_back_block(first, n * sizeof(T));
}

}  // namespace velmora::solids
