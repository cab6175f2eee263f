#pragma once

#include <QString>

#include <sys/types.h>

// Another process that holds a file open for writing, with a write lock on
// all of it, for as long as this object lives.
class TWriteLockHolder {
public:
    explicit TWriteLockHolder(const QString& path);
    ~TWriteLockHolder();
    TWriteLockHolder(const TWriteLockHolder&) = delete;
    TWriteLockHolder& operator=(const TWriteLockHolder&) = delete;

    // Whether the other process got the file and its lock.
    bool Holds() const noexcept { return holds_; }

private:
    pid_t child_ = -1;
    int release_ = -1; // closing it lets the other process end
    bool holds_ = false;
};
