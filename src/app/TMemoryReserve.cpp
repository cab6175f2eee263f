#include "TMemoryReserve.h"

#include <malloc.h>
#include <sys/mman.h>

namespace {

// Mapped directly rather than through malloc: given back, the room is free for
// any use (a thread's stack, a large image), not only for malloc's own heap.
// Untouched, the block takes address space and commit charge, no physical memory.
void* MapBlock(std::size_t size) noexcept {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

} // namespace

TMemoryReserve::TMemoryReserve(std::size_t size) {
    // All threads share malloc's main heap. Each thread's heap of its own would
    // take 64 MB of address space, which a limit on it (ulimit -v) counts: the
    // first painting after memory ran out that starts helper threads would
    // take all of the reserve's room that way.
    mallopt(M_ARENA_MAX, 1);
    // Large blocks, such as the table's chunks of records, are always mapped
    // on their own, so that emptying the table gives their room back to the
    // system, where the reserve can be taken again. (By default malloc raises
    // this threshold as large blocks are freed and keeps them in its heap.)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    size_ = size;
    block_ = MapBlock(size);
    previousHandler_ = std::set_new_handler(&TMemoryReserve::HandBack);
}

TMemoryReserve::~TMemoryReserve() {
    std::set_new_handler(previousHandler_);
    HandBackBlock();
    size_ = 0;
}

bool TMemoryReserve::Replenish() noexcept {
    if (size_ == 0 || block_ != nullptr) {
        return true;
    }
    void* block = MapBlock(size_);
    if (block == nullptr) {
        return false;
    }
    if (void* expected = nullptr; !block_.compare_exchange_strong(expected, block)) {
        ::munmap(block, size_); // another thread took it again meanwhile
    }
    return true;
}

void TMemoryReserve::HandBackBlock() noexcept {
    if (void* block = block_.exchange(nullptr)) {
        ::munmap(block, size_);
    }
}

// The new handler: operator new calls it when an allocation fails.
void TMemoryReserve::HandBack() {
    HandBackBlock();
    throw std::bad_alloc();
}
