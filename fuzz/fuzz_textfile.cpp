// The line layer on arbitrary bytes: the file is read whole, once in full
// blocks and once in short blocks of a size taken from the input, and both
// times the lines must equal those that the plain byte-by-byte reading gives.

#include "MemoryFile.h"
#include "ReferenceLineLayer.h"
#include "TTextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Hands out at most `limit` bytes per read, so that line ends, CRs and
// Ctrl-Z fall on block boundaries.
class TShortReadsFile : public TTextFile {
public:
    void SetLimit(std::size_t limit) noexcept { limit_ = limit; }

protected:
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size) override {
        return TTextFile::ReadBlock(fd, buffer, std::min(size, limit_));
    }

private:
    std::size_t limit_ = 1;
};

// The input lives in a file in memory, opened by name like any other.
TMemoryFile& InputFile() {
    static TMemoryFile file("fuzz_textfile");
    return file;
}

std::vector<std::string> ReadAllLines(TTextFile& file) {
    std::vector<std::string> lines;
    std::string line;
    file.Assign(InputFile().Path());
    file.Reset();
    while (!file.Eof()) {
        file.ReadLn(line);
        lines.push_back(line);
    }
    file.Close();
    return lines;
}

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "line layer differs from the reference: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    InputFile().Write(bytes);
    const std::vector<std::string> expected = ReferenceLines(bytes);

    // Kept from run to run, as the window keeps its file: each Reset starts afresh.
    static TTextFile file;
    static TShortReadsFile shortReads;
    Require(ReadAllLines(file) == expected, "full blocks");
    shortReads.SetLimit(1 + size % 13);
    Require(ReadAllLines(shortReads) == expected, "short blocks");
    return 0;
}
