#include "TWriteLockHolder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the forked child, so it makes only calls that are safe after a fork
// of a process with threads. Reports one byte, 1 for success, then waits.
[[noreturn]] void HoldLock(const char* path, int ready, int release) {
    char held = 0;
    const int fd = ::open(path, O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) {
        held = 1;
    }
    (void)!::write(ready, &held, 1);
    char ignored;
    while (::read(release, &ignored, 1) > 0) {
    }
    ::_exit(0);
}

} // namespace

TWriteLockHolder::TWriteLockHolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(release[1]);
        HoldLock(name.constData(), ready[1], release[0]);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 0;
    holds_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
    ::close(ready[0]);
}

TWriteLockHolder::~TWriteLockHolder() {
    ::close(release_);
    if (child_ > 0) {
        ::waitpid(child_, nullptr, 0);
    }
}
