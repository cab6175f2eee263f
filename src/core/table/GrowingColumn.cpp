#include "GrowingColumn.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t blocksInUse = 0;

struct KeptBlock {
    void* block;
    std::size_t bytes;
};
bool keeping = false;
std::vector<KeptBlock> kept;

void* ReuseKept(std::size_t bytes) noexcept {
    const auto found = std::ranges::find(kept, bytes, &KeptBlock::bytes);
    if (found == kept.end())
        return nullptr;
    void* block = found->block;
    kept.erase(found);
    return block;
}

void UnmapKept() noexcept {
    for (const KeptBlock& one : kept)
        munmap(one.block, one.bytes);
    kept.clear();
}

// Kept only where the list has room: a block that cannot be kept is unmapped.
bool Keep(void* block, std::size_t bytes) noexcept {
    if (!keeping || kept.size() == kept.capacity())
        return false;
    kept.push_back({block, bytes});
    return true;
}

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

// Blocks kept but of other sizes must not be what makes a new one fail.
void* MapOrUnmapKept(std::size_t bytes) {
    try {
        return MapHugePages(bytes);
    } catch (const std::bad_alloc&) {
        if (kept.empty())
            throw;
    }
    UnmapKept();
    return MapHugePages(bytes);
}

} // namespace

void* ColumnBlocks::Allocate(std::size_t bytes) {
    // Smaller blocks come from the heap: a small table takes a page, not a huge one.
    void* block = nullptr;
    if (bytes % kHugePage != 0)
        block = ::operator new[](bytes);
    else if (block = ReuseKept(bytes); block == nullptr)
        block = MapOrUnmapKept(bytes);
    ++blocksInUse;
    return block;
}

void ColumnBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (bytes % kHugePage != 0)
        ::operator delete[](block);
    else if (!Keep(block, bytes))
        munmap(block, bytes);
    --blocksInUse;
}

void ColumnBlocks::KeepFreed() noexcept {
    // Room for the blocks of a large table, made now so that keeping needs no memory.
    constexpr std::size_t kMostKept = 4096;
    try {
        kept.reserve(kMostKept);
    } catch (const std::bad_alloc&) {
        return;
    }
    keeping = true;
}

void ColumnBlocks::ReleaseKept() noexcept {
    keeping = false;
    UnmapKept();
    kept.shrink_to_fit();
}

std::size_t ColumnBlocks::InUse() noexcept {
    return blocksInUse;
}

std::size_t ColumnBlocks::Kept() noexcept {
    return kept.size();
}
