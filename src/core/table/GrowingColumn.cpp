#include "GrowingColumn.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kLargeBlock = std::size_t{2} << 20; // and every larger block size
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

void* TryMap(std::size_t bytes) noexcept {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// A large block is mapped by itself, so that giving it back is one unmap that
// returns its memory to the system at once. It is not advised into huge pages:
// on the machine measured, faulting in huge pages (compaction, zeroing 2 MiB
// at a time) made a first load of 10^7 lines 10-20 % slower than small pages.
// Blocks kept but of other sizes must not be what makes a new one fail; after
// them, the new handler gets its chance to free memory, as operator new gives
// it, so that memory held in reserve for that moment is handed back.
void* MapBlock(std::size_t bytes) {
    void* block = TryMap(bytes);
    if (block == nullptr && !kept.empty()) {
        UnmapKept();
        block = TryMap(bytes);
    }
    while (block == nullptr) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
        block = TryMap(bytes);
    }
    return block;
}

} // namespace

void* ColumnBlocks::Allocate(std::size_t bytes) {
    // Smaller blocks come from the heap: mapping each by itself would cost a
    // system call for a few pages.
    void* block = nullptr;
    if (bytes % kLargeBlock != 0)
        block = ::operator new[](bytes);
    else if (block = ReuseKept(bytes); block == nullptr)
        block = MapBlock(bytes);
    ++blocksInUse;
    return block;
}

void ColumnBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (bytes % kLargeBlock != 0)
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
