#include "TAddressSpaceLimit.h"

#include "ProcessProbe.h"

TAddressSpaceLimit::TAddressSpaceLimit(std::size_t headroom) {
    if (::getrlimit(RLIMIT_AS, &saved_) != 0) {
        return;
    }
    rlimit limited = saved_;
    limited.rlim_cur = ProcessProbe::VirtualBytes() + headroom;
    applied_ = ::setrlimit(RLIMIT_AS, &limited) == 0;
}

// Raising the soft limit back up to the hard one needs no privilege.
TAddressSpaceLimit::~TAddressSpaceLimit() {
    if (applied_) {
        ::setrlimit(RLIMIT_AS, &saved_);
    }
}
