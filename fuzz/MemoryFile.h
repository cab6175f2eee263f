#pragma once

#include <string>
#include <string_view>

// An anonymous file in memory that a fuzz input is written to, so that the
// code under test can open it by name like any file on disk.
class TMemoryFile {
public:
    explicit TMemoryFile(const char* name);
    ~TMemoryFile();
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Replaces the whole content.
    void Write(std::string_view bytes);
    // A name under which the file can be opened.
    const std::string& Path() const noexcept { return path_; }

private:
    int fd_;
    std::string path_;
};
