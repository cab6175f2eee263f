#pragma once

#include <cstddef>

#include <sys/resource.h>

// While it lives, the process may map at most `headroom` bytes more than it
// has mapped now: any allocation beyond that fails as with exhausted memory.
class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(std::size_t headroom);
    ~TAddressSpaceLimit();
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;

    bool Applied() const noexcept { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
};
