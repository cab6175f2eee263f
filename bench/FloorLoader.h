#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

// The lean reader of a sweep file, the floor the viewer's loading is measured
// against: it streams the file in blocks of 1 MiB, converts every number with
// std::from_chars and keeps nine numbers a line in chunks of records that are
// allocated once each and never moved. It checks no line and draws nothing.
class FloorLoader {
public:
    using TRecord = std::array<double, 9>;

    void Load(const std::filesystem::path& path);
    std::size_t Records() const noexcept { return records_; }
    const TRecord& Record(std::size_t index) const;

private:
    // Parses the whole lines in [begin, end) and returns where the unfinished last one starts.
    const char* ParseLines(const char* begin, const char* end);
    void ParseLine(const char* begin, const char* end);
    TRecord& NewRecord();

    std::vector<std::unique_ptr<TRecord[]>> chunks_;
    std::size_t records_ = 0;
};
