#pragma once

#include <cstddef>
#include <string>

// A sweep results file read as text, line by line, by the rules of the file's
// line layer: LF and CR LF end a line, any other CR is dropped, Ctrl-Z ends the
// text, lines have no length limit. Every failing operation raises EInOutError.
class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile(); // closes quietly if still open
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void Assign(std::string fileName);
    const std::string& FileName() const noexcept { return fileName_; }

    // Opens the assigned name for reading: a regular file that exists, shared
    // for reading (a write lock held elsewhere makes it fail); never creates,
    // never writes, never blocks.
    void Reset();
    bool IsOpen() const noexcept { return fd_ >= 0; }
    // True when the text has ended (end of file, or a Ctrl-Z where a line would begin).
    bool Eof();
    // Reads the rest of the current line into `line` (without its line end) and moves past the end.
    void ReadLn(std::string& line);
    void Close();

private:
    std::string fileName_;
    int fd_ = -1;
    // (implementation details: read buffer, position, Ctrl-Z seen)
};
