#pragma once

#include <filesystem>
#include <vector>

// The fastest plain reader of a sweep file, the floor the viewer's loading is
// measured against: the whole file read at once, split at blanks and line
// ends, every number converted by std::from_chars into one vector. It keeps
// no records, checks no line and draws nothing.
class FloorLoader {
public:
    FloorLoader() = delete;

    static std::vector<double> Load(const std::filesystem::path& path);
};
