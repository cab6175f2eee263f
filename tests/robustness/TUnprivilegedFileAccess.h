#pragma once

// While it lives, this thread's file access is checked as for the user
// "nobody", when the test runs as root; a test run by any other user has no
// rights to drop. Only the calling thread changes: Linux keeps the file-system
// user per thread.
class TUnprivilegedFileAccess {
public:
    TUnprivilegedFileAccess();
    ~TUnprivilegedFileAccess();
    TUnprivilegedFileAccess(const TUnprivilegedFileAccess&) = delete;
    TUnprivilegedFileAccess& operator=(const TUnprivilegedFileAccess&) = delete;

private:
    bool dropped_ = false;
};
