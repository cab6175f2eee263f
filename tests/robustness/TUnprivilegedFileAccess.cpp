/*
 * When running as root, switches the file-system user and group to kNobody and switches them back
 * to 0 when the object is destroyed.
 */
#include "TUnprivilegedFileAccess.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

constexpr unsigned kNobody = 65534;

} // namespace

TUnprivilegedFileAccess::TUnprivilegedFileAccess() {
    if (::geteuid() == 0) {
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        dropped_ = true;
    }
}

TUnprivilegedFileAccess::~TUnprivilegedFileAccess() {
    if (dropped_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}
