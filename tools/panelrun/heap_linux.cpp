#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "heap.h"

namespace panelrun {

void prepare_heap_for_drawing() {
    // Up to 32 MiB (the most glibc allows) from the heap rather than mappings of their own, and
    // no memory given back while the heap's top has less than 1 GiB free, so that memory freed
    // by one bitmap or picture serves the next without faulting in new pages.
    constexpr int kMmapThreshold = 32 << 20;
    constexpr int kTrimThreshold = 1 << 30;
    // The heap grows in one step by this much address space, so that a single advice covers
    // everything it will hold; pages are only backed when first touched.
    constexpr int kTopPad = 512 << 20;
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1 ||
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold) != 1 || mallopt(M_TOP_PAD, kTopPad) != 1)
        return;  // another allocator (a sanitizer's): leave it alone
    // Every thread in the one heap: an arena of a thread's own would keep the most it ever held
    // (nothing is handed back, as above), and the live server's page threads each encode the
    // whole panel now and then, tens of megabytes.
    mallopt(M_ARENA_MAX, 1);
    void* grow = std::malloc(1 << 20);
    if (grow == nullptr) return;
    const auto start = reinterpret_cast<std::uintptr_t>(grow);
    std::free(grow);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace panelrun
