#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Writes sweep results files of the layout the viewer reads: one line per
// sweep step, nine blank-separated numbers (Id, Val, height, R, jX, SWR, Ga,
// FB, Elevation). The curves wiggle at every step, so that a chart of a
// million points has a local extreme in every pixel column, the hard case for
// drawing.
class SweepFileGenerator {
public:
    enum class THeightOrder { Rising, Falling };

    struct TFileSpec {
        std::size_t lines = 0;
        THeightOrder order = THeightOrder::Rising;
        // One line in this many has fewer than nine numbers (0 to 8 of them,
        // in turn); 0 for none.
        std::size_t shortLineEvery = 0;
    };

    explicit SweepFileGenerator(std::filesystem::path directory);

    // Writes the file and returns its path. The falling file of a size holds
    // the same lines as the rising one, in reverse order.
    std::filesystem::path Write(const TFileSpec& spec) const;

    // A short name for tables and file names: "rising 1e6", "short 1e5".
    static std::string Describe(const TFileSpec& spec);
    // 1000 -> "1e3"; a size that is no power of ten stays as it is.
    static std::string SizeName(std::size_t lines);

private:
    static void AppendLine(std::string& out, std::size_t step, std::size_t steps,
                           std::size_t numbers);

    std::filesystem::path directory_;
};
