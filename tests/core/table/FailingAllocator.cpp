/*
 * Replaces the program's global operator new and delete so a test can make allocation fail on
 * demand. One file-scope flag is shared by every form of new. Constructing a FailingAllocator sets
 * the flag and destroying one clears it. While the flag is set, the throwing forms throw
 * std::bad_alloc and the nothrow forms return null.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

bool allocationsFail = false;

void* AllocateOrNull(std::size_t size) noexcept {
    // A zero-byte request asks malloc for one byte, so a null result can only mean failure and
    // never a legitimate empty allocation.
    return allocationsFail ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
    if (void* memory = AllocateOrNull(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

FailingAllocator::FailingAllocator() noexcept {
    // The flag is a plain bool, not a count: the first instance destroyed turns failing off even
    // if another instance still lives.
    allocationsFail = true;
}

FailingAllocator::~FailingAllocator() {
    allocationsFail = false;
}

// Every form of new and delete goes through malloc and free, so that memory
// taken by one form and given back by another always matches.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
