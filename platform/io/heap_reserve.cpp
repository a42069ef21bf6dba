#include "platform/io/heap_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

// Blocks well under the line above which a block gets a mapping of its own:
// they come from the heap, and return to it when freed.
constexpr size_t kBlock = kOwnMappingFrom / 2;
// The C library's own line for giving the heap's free top back.
constexpr int kDefaultTrimThreshold = 128 * 1024;

}  // namespace

void MapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom)); }

size_t ReserveHeap(size_t bytes) {
#if defined(__SANITIZE_ADDRESS__) || !defined(MADV_POPULATE_WRITE)
  // The sanitizer's allocator keeps memory its own way.
  (void)bytes;
  return 0;
#else
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Freed, the blocks join the heap's free top, which free() would otherwise
  // give back to the system at once.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<size_t>(bytes * 2 + kBlock, 1u << 30)));
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  size_t present = 0;
  while (present < bytes) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + kBlock) & ~(page - 1);
    // A kernel without the call (before Linux 5.14) leaves the pages to
    // fault in as they would have.
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) break;
    present += to - from;
  }
  // Last first, so that each joins the free top as it goes.
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
  if (present == 0) mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
  return present;
#endif
}

void ReleaseHeapReserve() {
  mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
  malloc_trim(0);
}

TLargeBlocksFromHeap::TLargeBlocksFromHeap(size_t bytes) {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<size_t>(bytes + kBlock, 32u * 1024 * 1024)));
  ReserveHeap(bytes + kBlock);
}

TLargeBlocksFromHeap::~TLargeBlocksFromHeap() { MapLargeBlocksApart(); }

}  // namespace plat
