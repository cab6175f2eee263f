/*
 * Holds one anonymous in-memory file created with memfd_create, which other code can open through
 * its /proc/self/fd path. Write replaces the whole content, and every failed system call aborts
 * after perror prints the cause.
 */
#include "MemoryFile.h"

#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}

} // namespace

// The descriptor is closed in any child process started with exec.
TMemoryFile::TMemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
    if (fd_ < 0) {
        Fail("memfd_create");
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

TMemoryFile::~TMemoryFile() {
    ::close(fd_);
}

void TMemoryFile::Write(std::string_view bytes) {
    // Truncating first means a shorter input leaves no tail of the previous one.
    if (::ftruncate(fd_, 0) != 0) {
        Fail("ftruncate");
    }
    // A short write counts as a failure.
    if (::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        Fail("pwrite");
    }
}
