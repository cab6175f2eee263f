#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Writes sweep results files of the layout the viewer reads: one line per
// sweep step, nine blank-separated numbers (Id, Val, height, R, jX, SWR, Ga,
// FB, Elevation). The curves wiggle at every step, so that a chart of a
// million points has a local extreme in every pixel column, the hard case for
// drawing. The same steps can come in four orders of height, each of which
// the charts order differently.
class SweepFileGenerator {
public:
    enum class THeightOrder {
        Rising,  // step by step upwards
        Falling, // strictly downwards: the rising lines in reverse
        Tied,    // ten passes upwards over the same heights, each height on ten lines
        Random,  // the rising lines shuffled
    };

    struct TFileSpec {
        std::size_t lines = 0;
        THeightOrder order = THeightOrder::Rising;
    };

    explicit SweepFileGenerator(std::filesystem::path directory);

    // Writes the file and returns its path.
    std::filesystem::path Write(const TFileSpec& spec) const;

    // A short name for tables and file names: "rising 1e6".
    static std::string Describe(const TFileSpec& spec);
    static std::string OrderName(THeightOrder order);
    // 1000 -> "1e3"; a size that is no power of ten stays as it is.
    static std::string SizeName(std::size_t lines);

private:
    static std::vector<std::size_t> Steps(const TFileSpec& spec);
    static void WriteToDisk(const std::filesystem::path& path);
    static void AppendLine(std::string& out, std::size_t step, double height, std::size_t steps);

    std::filesystem::path directory_;
};
