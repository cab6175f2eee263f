#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A sweep results file read as text, line by line, by the rules of the file's
// line layer: LF and CR LF end a line, any other CR is dropped, Ctrl-Z ends the
// text, lines have no length limit. A file that hands out more than its size
// (a file of the kernel's that never ends) is refused as the devices are, at
// the read that passes the size. Every failing operation raises EInOutError.
class TTextFile {
public:
    TTextFile() = default;
    virtual ~TTextFile(); // closes quietly if still open
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void Assign(std::string fileName);
    const std::string& FileName() const noexcept { return fileName_; }

    // Opens the assigned name for reading: a regular file that exists, shared
    // for reading (a write lock held elsewhere makes it fail); never creates,
    // never writes, never blocks. An open file is closed first.
    void Reset();
    bool IsOpen() const noexcept { return fd_ >= 0; }
    // True when the text has ended (end of file, or a Ctrl-Z where a line would begin).
    bool Eof();
    // Reads the rest of the current line into `line` (without its line end) and
    // moves past the end. The string's capacity is reused from line to line.
    void ReadLn(std::string& line);
    void Close();

protected:
    // Every byte of the file comes through here, so that a test can hand out
    // short blocks or make a read fail. Behaves as ::read: returns the number
    // of bytes read, 0 at the end of the file, or -1 with errno set.
    virtual std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size);

private:
    void RequireOpen() const;
    bool FillBuffer();
    void RequireWithinSize(std::size_t count);

    std::string fileName_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;       // first unread byte of the buffer
    std::size_t end_ = 0;         // end of the text held in the buffer
    bool inputEnded_ = false;     // end of file or Ctrl-Z reached: nothing more to read
    std::uint64_t bytesRead_ = 0; // since the open
    std::uint64_t sizeSeen_ = 0;  // the file's size when last asked
};
