#include "platform/io/heap_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace plat {
namespace {

// Blocks well under the line above which a block gets a mapping of its own:
// they come from the heap, and return to it when freed.
constexpr size_t kBlock = kOwnMappingFrom / 2;
// The largest block ever taken from a heap made present: the C library's
// line for its own mappings goes no higher.
constexpr size_t kLargestFromHeap = 32u * 1024 * 1024 - kBlock;
// The C library's own line for giving the heap's free top back.
constexpr int kDefaultTrimThreshold = 128 * 1024;

#if defined(__SANITIZE_ADDRESS__) || !defined(MADV_POPULATE_WRITE)
// The sanitizer's allocator keeps memory its own way.
constexpr bool kCanMakePresent = false;
#else
constexpr bool kCanMakePresent = true;
#endif

// Makes about `bytes` of the calling thread's heap present and free, below
// a block of it that stays allocated: free() gives back only a heap's free
// top, and that block keeps the reserve from joining it. Returns the block
// (to free once the reserve has served), or null with nothing made present.
void* Reserve(size_t bytes) {
  if (!kCanMakePresent) return nullptr;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 2);
  for (size_t present = 0; present < bytes + kBlock; present += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
    if (!MakePresent(block, kBlock)) break;
  }
  auto fence = std::max_element(blocks.begin(), blocks.end(), std::less<void*>());
  if (fence == blocks.end()) return nullptr;
  void* kept = *fence;
  blocks.erase(fence);
  for (void* block : blocks) std::free(block);
  return kept;
}

// The blocks that hold start-up's reserves in the heap.
std::vector<void*>& Fences() {
  static std::vector<void*> fences;
  return fences;
}

// Largest block that comes from a heap while a reserve is held: the largest
// reserve asked for, or 0 with none held.
size_t& LargeBlocksFromHeapUpTo() {
  static size_t bytes = 0;
  return bytes;
}

// Blocks of up to `bytes` come from the heaps.
void TakeLargeBlocksFromHeap(size_t bytes) { mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kBlock)); }

// Back to the game's line, or to the held reserve's; free() gives the heaps'
// free tops back again. (A reserve lies below its fence, not at the top: the
// other threads' heaps shrink as their large blocks go.)
void RestoreLargeBlockLine() {
  mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
  if (const size_t held = LargeBlocksFromHeapUpTo())
    TakeLargeBlocksFromHeap(held);
  else
    MapLargeBlocksApart();
}

}  // namespace

bool MakePresent(void* block, size_t size) {
#if defined(MADV_POPULATE_WRITE)
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
  return to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
  (void)block;
  (void)size;
  return false;
#endif
}

void MapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom)); }

void ReserveHeap(size_t bytes) {
  void* fence = Reserve(bytes);
  if (!fence) return;
  Fences().push_back(fence);
  // Large blocks take their pages from the reserve too: a block with a
  // mapping of its own (a texture, a picture, the back buffer) would fault
  // every page of it in.
  LargeBlocksFromHeapUpTo() = std::max(LargeBlocksFromHeapUpTo(), std::min(bytes, kLargestFromHeap));
  TakeLargeBlocksFromHeap(LargeBlocksFromHeapUpTo());
}

void ReleaseFreedMemory() {
  // The reserve is free memory too: a trim now would give it back. The
  // release trims.
  if (LargeBlocksFromHeapUpTo()) return;
  malloc_trim(0);
}

void ReleaseHeapReserve() {
  for (void* fence : std::exchange(Fences(), {})) std::free(fence);
  if (std::exchange(LargeBlocksFromHeapUpTo(), 0)) RestoreLargeBlockLine();
  ReleaseFreedMemory();
}

TLargeBlocksFromHeap::TLargeBlocksFromHeap(size_t bytes) {
  if (!kCanMakePresent) return;
  // A large block needs its pages side by side: the heap's free top, which
  // free() keeps for the scope's short while.
  const size_t block = std::min<size_t>(bytes, kLargestFromHeap);
  TakeLargeBlocksFromHeap(std::max(block, LargeBlocksFromHeapUpTo()));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * (block + kBlock)));
  if (void* made = std::malloc(block)) {
    MakePresent(made, block);
    std::free(made);
  }
}

TLargeBlocksFromHeap::~TLargeBlocksFromHeap() {
  if (!kCanMakePresent) return;
  RestoreLargeBlockLine();
}

}  // namespace plat
