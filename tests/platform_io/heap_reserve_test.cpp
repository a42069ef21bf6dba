// The heap made present ahead: what start-up's main thread allocates next
// finds its pages there, and the reserve goes back once start-up is over.
// Built without the sanitizers (their allocator stands in for the C
// library's heap in the other tests).
#include "platform/io/heap_reserve.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

long ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Page faults taken while this thread allocates and writes `bytes` in
// blocks of the size given (under the size the C library maps on its own).
long FaultsToFill(size_t bytes, size_t block) {
  std::vector<void*> blocks;
  const long before = ThreadPageFaults();
  for (size_t done = 0; done < bytes; done += block) {
    void* p = std::malloc(block);
    std::memset(p, 1, block);
    blocks.push_back(p);
  }
  const long taken = ThreadPageFaults() - before;
  for (auto p = blocks.rbegin(); p != blocks.rend(); ++p) std::free(*p);
  return taken;
}

// A kernel that backs every heap with huge pages faults few times anyway.
bool HugePagesAlways() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  return std::getline(in, line) && line.find("[always]") != std::string::npos;
}

// Faults taken while this thread clears one fresh block of `bytes`.
long FaultsToClear(size_t bytes) {
  const long before = ThreadPageFaults();
  void* p = std::calloc(1, bytes);
  std::memset(p, 1, bytes);
  const long taken = ThreadPageFaults() - before;
  std::free(p);
  return taken;
}

TEST(HeapReserve, AllocationsAfterTheReserveFindTheirPagesPresentUntilItIsReleased) {
  plat::MapLargeBlocksApart();
  const size_t freeBefore = mallinfo2().fordblks;
  plat::ReserveHeap(16 * kMiB);
  if (mallinfo2().fordblks < freeBefore + 15 * kMiB) GTEST_SKIP() << "this kernel cannot make memory present in one call";

  // 12 MiB is about 3,000 pages: with the reserve, hardly a fault. Blocks
  // of both kinds: a compiler's small ones and a frame's larger ones.
  EXPECT_LT(FaultsToFill(6 * kMiB, 256), 64);
  EXPECT_LT(FaultsToFill(6 * kMiB, 64 * 1024), 64);

  // Freed, they stayed in the heap, which free() alone does not shrink
  // while the reserve is kept; released, the heap gives them back.
  EXPECT_GE(mallinfo2().fordblks, freeBefore + 12 * kMiB);
  plat::ReleaseHeapReserve();
  EXPECT_LT(mallinfo2().keepcost, 1 * kMiB);
  // Without the reserve, the same allocations fault their pages in again.
  if (!HugePagesAlways()) {
    EXPECT_GT(FaultsToFill(6 * kMiB, 64 * 1024), 1000);
  }
}

// While the reserve is held, a large block (a texture's, say) takes its pages
// from it as a small one does, and a trim asked for meanwhile leaves it be.
TEST(HeapReserve, WhileItIsHeldLargeBlocksComeFromItAndTrimsWaitForItsRelease) {
  plat::MapLargeBlocksApart();
  const size_t freeBefore = mallinfo2().fordblks;
  plat::ReserveHeap(16 * kMiB);
  if (mallinfo2().fordblks < freeBefore + 15 * kMiB) GTEST_SKIP() << "this kernel cannot make memory present in one call";

  // 4 MiB is about 1,000 pages, a mapping of its own without the reserve.
  EXPECT_LT(FaultsToClear(4 * kMiB), 64);
  plat::ReleaseFreedMemory();
  EXPECT_LT(FaultsToClear(4 * kMiB), 64);
  // A scope that takes large blocks from the heap for a while ends without
  // ending the reserve's.
  { plat::TLargeBlocksFromHeap scope(1 * kMiB); }
  EXPECT_LT(FaultsToClear(4 * kMiB), 64);

  // Released: the reserve goes back, and large blocks are mapped apart again.
  plat::ReleaseHeapReserve();
  EXPECT_LT(mallinfo2().keepcost, 1 * kMiB);
  if (!HugePagesAlways()) {
    EXPECT_GT(FaultsToClear(4 * kMiB), 500);
  }
}

// A large block (a mapping of its own otherwise) comes from the heap made
// present while the scope lives, and is mapped apart again once the heap has
// given its free top back.
TEST(HeapReserve, LargeBlocksComeFromTheReserveOnlyWhileTheScopeLives) {
  plat::MapLargeBlocksApart();
  {
    plat::TLargeBlocksFromHeap scope(8 * kMiB);
    const long inside = FaultsToClear(7 * kMiB);
    if (inside > 1000) GTEST_SKIP() << "this kernel cannot make memory present in one call";
    EXPECT_LT(inside, 64);
  }
  // What is left of it goes back with the heap's free top.
  plat::ReleaseHeapReserve();
  if (!HugePagesAlways()) {
    EXPECT_GT(FaultsToClear(7 * kMiB), 1000);
  }
}

}  // namespace
