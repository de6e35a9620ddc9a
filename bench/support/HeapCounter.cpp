/*
 * Keeps two atomic totals for the whole program, live bytes and their peak, in sizes reported by
 * malloc_usable_size, which may exceed the sizes asked for. Blocks enter through Counted and leave
 * through CountedFree; a block that skips one of the two leaves the live total wrong.
 */
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_heapLive{0};
std::atomic<size_t> g_heapPeak{0};

void* Counted(void* p) {
  if (!p) return nullptr;
  // fetch_add returns the total before this block, so the block's size is added again to get the
  // total that includes it.
  const size_t live = g_heapLive.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = g_heapPeak.load();
  // A failed exchange reloads peak, so the loop ends once this thread stores its total or another
  // has stored one at least as high.
  while (live > peak && !g_heapPeak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void* CountedNew(size_t size, size_t alignment) {
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
  // 128.
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return Counted(p);
}

}  // namespace

namespace benchsupport {

size_t HeapLive() { return g_heapLive.load(); }
size_t HeapPeak() { return g_heapPeak.load(); }
void ResetHeapPeak() { g_heapPeak.store(g_heapLive.load()); }
void* CountedMalloc(size_t size) { return Counted(std::malloc(size ? size : 1)); }

void CountedFree(void* p) {
  if (!p) return;
  // The size has to be read while the block is still allocated.
  g_heapLive.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace benchsupport

using benchsupport::CountedFree;

void* operator new(size_t size) { return CountedNew(size, 0); }
void* operator new[](size_t size) { return CountedNew(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return CountedNew(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return CountedNew(size, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
