#pragma once
// Memory made present ahead of need. The first touch of each page of fresh
// memory is a page fault of its own; on a virtual machine each one costs
// many times what the kernel spends making the same pages present in one
// call. Start-up allocates much on its main thread at once (a graphics
// driver's shader compiler, the first frames) right after a wait for the
// driver to load; the heap is made present during that wait.
#include <cstddef>

namespace plat {

// Blocks of this size and more get a mapping of their own, which goes back
// to the system as soon as they are freed.
constexpr size_t kOwnMappingFrom = 256 * 1024;

// Makes the whole pages of the block present in one call; false where the
// kernel cannot (before Linux 5.14): they then fault in as they would have.
bool MakePresent(void* block, size_t size);

// The game's line for blocks with a mapping of their own: left to itself,
// the C library raises its line to the largest block freed so far, and keeps
// the memory of start-up's decoded pictures in its heaps for the rest of the
// run.
void MapLargeBlocksApart();

// Makes about `bytes` of the calling thread's heap present and keeps them in
// the heap (free, for its next allocations) until ReleaseHeapReserve.
// Meanwhile large blocks (up to the reserve's size) come from the heaps too,
// and freed memory stays in them: a trim asked for waits for the release.
// Does nothing where the system cannot make memory present in one call, or
// where the allocator is not the C library's own.
void ReserveHeap(size_t bytes);

// Gives freed memory of every heap back to the system (after a burst of
// decoding on other threads, say); with a reserve held, once it is let go.
void ReleaseFreedMemory();

// Lets go of the reserves, maps large blocks apart again, and gives freed
// memory back (ReleaseFreedMemory).
void ReleaseHeapReserve();

// While it lives, blocks of up to `bytes` come from the heap too, with that
// much of the calling thread's heap made present ahead and kept in the heap
// until the scope ends: for a library that clears a large block of its own
// as it starts. For a short scope: meanwhile no heap of the process gives
// its free top back.
class TLargeBlocksFromHeap {
 public:
  explicit TLargeBlocksFromHeap(size_t bytes);
  ~TLargeBlocksFromHeap();
  TLargeBlocksFromHeap(const TLargeBlocksFromHeap&) = delete;
  TLargeBlocksFromHeap& operator=(const TLargeBlocksFromHeap&) = delete;
};

}  // namespace plat
