#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// A sweep results file of random lines, written for a test, together with the
// records that its lines must give: lines of 0 to 9 numbers (so that fields
// are null), heights with many ties, zeros of both signs, and optionally a
// line of ten numbers that the loader rejects, followed by lines that are
// never read.
class RandomSweepFile {
public:
    enum class THeights {
        RandomWithTies, // few distinct values in any order: falls, rises and runs of equal heights
        Falling,        // never rising, in runs of three equal heights
        AllEqual,
    };

    struct TSpec {
        std::size_t lines = 0;
        THeights heights = THeights::RandomWithTies;
        std::optional<std::size_t> badLine; // 0-based
        bool shortLines = true;             // whether some lines have fewer than nine numbers
        unsigned seed = 1;
    };

    // A record: one value per field, nothing for a null field.
    using TRecord = std::array<std::optional<double>, 9>;

    RandomSweepFile(const QString& path, const TSpec& spec);

    const QString& Path() const noexcept { return path_; }
    // The records of the lines before the bad line (of every line without one), in file order.
    const std::vector<TRecord>& Records() const noexcept { return records_; }

private:
    QString path_;
    std::vector<TRecord> records_;
};
