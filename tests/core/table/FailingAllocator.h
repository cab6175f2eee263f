#pragma once

// While an instance lives, every allocation through operator new in this test
// program fails as it does when memory is exhausted. FailingAllocator.cpp
// replaces the program's operator new and delete to make that possible.
class FailingAllocator {
public:
    FailingAllocator() noexcept;
    ~FailingAllocator();
    FailingAllocator(const FailingAllocator&) = delete;
    FailingAllocator& operator=(const FailingAllocator&) = delete;
};
