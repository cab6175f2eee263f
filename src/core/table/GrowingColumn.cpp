#include "GrowingColumn.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t blocksInUse = 0;

// A block of whole huge pages, mapped by itself and aligned to one, so that
// the kernel can back all of it with huge pages: a large load then faults once
// per 2 MiB instead of once per 4 KiB, and giving it back is one unmap. The
// kernel may decline the advice; that only costs speed.
void* MapHugePages(std::size_t bytes) {
    const std::size_t mapped = bytes + kHugePage;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (begin + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > begin)
        munmap(area, aligned - begin);
    if (const std::uintptr_t end = begin + mapped; end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

} // namespace

void* ColumnBlocks::Allocate(std::size_t bytes) {
    // Smaller blocks come from the heap: a small table takes a page, not a huge one.
    void* block = bytes % kHugePage == 0 ? MapHugePages(bytes) : ::operator new[](bytes);
    ++blocksInUse;
    return block;
}

void ColumnBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (bytes % kHugePage == 0)
        munmap(block, bytes);
    else
        ::operator delete[](block);
    --blocksInUse;
}

std::size_t ColumnBlocks::InUse() noexcept {
    return blocksInUse;
}
