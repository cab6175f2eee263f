#include "TTextFile.h"

#include "EInOutError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a file of a million short lines costs only a few reads.
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kCtrlZ = '\x1A';

[[noreturn]] void RaiseIoError(int error) {
    throw EInOutError("I/O error " + std::to_string(error), error);
}

template <typename Call> auto RetryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

bool FolderOfExists(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : fileName.substr(0, slash);
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

[[noreturn]] void RaiseOpenError(int error, const std::string& fileName) {
    switch (error) {
    case ENOENT:
        throw EInOutError(FolderOfExists(fileName) ? "File not found" : "Invalid filename", error);
    case ENOTDIR:
        throw EInOutError("Invalid filename", error);
    case EMFILE:
    case ENFILE:
        throw EInOutError("Too many open files", error);
    case EACCES:
    case EPERM:
    case ENXIO: // a socket, or a device node whose device is missing
        throw EInOutError("File access denied", error);
    default:
        RaiseIoError(error);
    }
}

// O_NONBLOCK keeps the open from waiting, for instance for the writer of a
// FIFO; it is cleared again once the file is known to be a regular one.
int OpenDescriptor(const std::string& fileName) {
    const int fd = RetryOnInterrupt(
        [&] { return ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) {
        RaiseOpenError(errno, fileName);
    }
    return fd;
}

[[noreturn]] void RaiseAccessDenied() {
    throw EInOutError("File access denied", EACCES);
}

struct stat StatusOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        RaiseIoError(errno);
    }
    return status;
}

// Anything but a regular file would never end (a device such as /dev/zero),
// wait for a writer (a FIFO) or is no text at all (a folder).
void RequireRegularFile(int fd) {
    if (!S_ISREG(StatusOf(fd).st_mode)) {
        RaiseAccessDenied();
    }
}

void ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        RaiseIoError(errno);
    }
}

// Shared for reading: other readers may lock the file too, a writer that
// locks it may not; a write lock already held refuses the open. The lock
// belongs to this open file description and ends with its descriptor. On a
// file system without locks the file is read unlocked rather than refused.
void LockForSharedReading(int fd) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end of the file, however it grows
    if (RetryOnInterrupt([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == -1 &&
        (errno == EAGAIN || errno == EACCES)) {
        RaiseIoError(errno);
    }
}

int OpenForSharedReading(const std::string& fileName) {
    const int fd = OpenDescriptor(fileName);
    try {
        RequireRegularFile(fd);
        ClearNonBlocking(fd);
        LockForSharedReading(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

// Every CR that reaches a line is dropped: the one before LF belongs to the
// line end, any other one joins the bytes around it.
void AppendWithoutCarriageReturns(std::string& line, const char* bytes, std::size_t length) {
    const std::size_t appendedAt = line.size();
    line.append(bytes, length);
    const std::size_t firstCr = line.find('\r', appendedAt);
    if (firstCr != std::string::npos) {
        line.erase(
            std::remove(line.begin() + static_cast<std::ptrdiff_t>(firstCr), line.end(), '\r'),
            line.end());
    }
}

} // namespace

TTextFile::~TTextFile() {
    if (IsOpen()) {
        ::close(fd_);
    }
}

void TTextFile::Assign(std::string fileName) {
    fileName_ = std::move(fileName);
}

void TTextFile::Reset() {
    if (IsOpen()) {
        Close();
    }
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
    }
    fd_ = OpenForSharedReading(fileName_);
    begin_ = 0;
    end_ = 0;
    inputEnded_ = false;
    bytesRead_ = 0;
    sizeSeen_ = 0;
}

bool TTextFile::Eof() {
    RequireOpen();
    return begin_ == end_ && !FillBuffer();
}

void TTextFile::ReadLn(std::string& line) {
    RequireOpen();
    line.clear();
    while (begin_ < end_ || FillBuffer()) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* lineEnd = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length =
            lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : available;
        AppendWithoutCarriageReturns(line, start, length);
        if (lineEnd != nullptr) {
            begin_ += length + 1;
            return;
        }
        begin_ = end_;
    }
}

void TTextFile::Close() {
    RequireOpen();
    // The descriptor is released whatever close() reports, so it is never
    // closed twice; an interrupted close has lost nothing of a file only read.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
        RaiseIoError(errno);
    }
}

std::ptrdiff_t TTextFile::ReadBlock(int fd, char* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

void TTextFile::RequireOpen() const {
    if (!IsOpen()) {
        RaiseIoError(EBADF);
    }
}

// Called once the buffer is used up. A Ctrl-Z ends the text where it stands:
// the block is cut there and nothing further is read.
bool TTextFile::FillBuffer() {
    if (inputEnded_) {
        return false;
    }
    const std::ptrdiff_t count =
        RetryOnInterrupt([&] { return ReadBlock(fd_, buffer_.get(), kBlockSize); });
    if (count < 0) {
        RaiseIoError(errno);
    }
    RequireWithinSize(static_cast<std::size_t>(count));
    begin_ = 0;
    end_ = static_cast<std::size_t>(count);
    const void* ctrlZ = std::memchr(buffer_.get(), kCtrlZ, end_);
    if (ctrlZ != nullptr) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.get());
    }
    inputEnded_ = count == 0 || ctrlZ != nullptr;
    return end_ > 0;
}

// A file of the kernel's, such as /proc/self/pagemap, passes for a regular
// file but has no size: it may never end. A stored file hands out no more than
// its size, which is asked again whenever the reading passes it, so a file
// that grows while it is read is followed to its new end.
void TTextFile::RequireWithinSize(std::size_t count) {
    bytesRead_ += count;
    if (bytesRead_ > sizeSeen_) {
        sizeSeen_ = static_cast<std::uint64_t>(StatusOf(fd_).st_size);
        if (bytesRead_ > sizeSeen_) {
            RaiseAccessDenied();
        }
    }
}
