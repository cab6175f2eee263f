/*
 * Reads a file of blank-separated numbers in blocks of kBlockBytes, carrying the cut-off last line
 * of each block to the front of the buffer before the next read. Each line, even an empty one,
 * becomes a record of nine doubles. Records are stored in chunks of kChunkRecords that are never
 * reallocated, so a reference from Record stays valid while more records are added.
 */
#include "FloorLoader.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kChunkRecords = std::size_t{1} << 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

void FloorLoader::Load(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<char> buffer(kBlockBytes);
    std::size_t kept = 0; // the start of a line that the last block cut off
    for (;;) {
        // The buffer grows only when the carried line leaves less than a block of room. For
        // example, with 300 bytes kept the buffer becomes 1 MiB + 300 bytes, and a line longer
        // than a block keeps growing it.
        if (buffer.size() - kept < kBlockBytes)
            buffer.resize(kept + kBlockBytes); // a line longer than a block
        const std::size_t read = std::fread(buffer.data() + kept, 1, kBlockBytes, file.get());
        const char* const end = buffer.data() + kept + read;
        // At end of file, a last line without '\n' is still parsed. A file that ends with '\n'
        // leaves kept at 0 and adds no extra record.
        if (read == 0) {
            if (kept != 0)
                ParseLine(buffer.data(), end);
            return;
        }
        const char* const rest = ParseLines(buffer.data(), end);
        kept = std::size_t(end - rest);
        // The carried bytes can overlap their new place at the buffer's start, so memmove is
        // needed rather than memcpy.
        std::memmove(buffer.data(), rest, kept);
    }
}

const char* FloorLoader::ParseLines(const char* begin, const char* end) {
    for (;;) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
        if (lineEnd == nullptr)
            return begin;
        ParseLine(begin, lineEnd);
        begin = lineEnd + 1;
    }
}

void FloorLoader::ParseLine(const char* begin, const char* end) {
    TRecord& record = NewRecord();
    std::size_t field = 0;
    // Fields past the ninth are ignored. A short line, or one that hits a non-number, keeps zeros
    // in its remaining fields because NewRecord zeroes them. '\r' counts as blank, so CRLF lines
    // parse the same way.
    while (field < record.size()) {
        while (begin != end && IsBlank(*begin))
            ++begin;
        if (begin == end)
            return;
        const auto [next, error] = std::from_chars(begin, end, record[field]);
        if (error != std::errc())
            return;
        begin = next;
        ++field;
    }
}

FloorLoader::TRecord& FloorLoader::NewRecord() {
    // The first record of each chunk allocates the chunk; record 65536, for example, opens the
    // second chunk at index 0. make_unique_for_overwrite leaves the values uninitialised, which is
    // why each record is filled with zeros.
    if (records_ % kChunkRecords == 0)
        chunks_.push_back(std::make_unique_for_overwrite<TRecord[]>(kChunkRecords));
    const std::size_t index = records_++;
    TRecord& record = chunks_.back()[index % kChunkRecords];
    record.fill(0.0);
    return record;
}

const FloorLoader::TRecord& FloorLoader::Record(std::size_t index) const {
    if (index >= records_)
        throw std::out_of_range("no such record");
    return chunks_[index / kChunkRecords][index % kChunkRecords];
}
