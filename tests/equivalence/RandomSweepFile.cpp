/*
 * Writes a sweep file of pseudo-random lines and keeps the records a loader should make of it.
 * LineMaker draws every number, gap and line end from one generator seeded by the spec. The same
 * spec therefore always gives the same file, and the order of the draws decides what a seed
 * produces. The constructor turns each line into text and, up to the bad line, into a record.
 */
#include "RandomSweepFile.h"

#include <QFile>

#include <charconv>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// The shortest text that reads back as exactly `value`.
std::string Text(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

class LineMaker {
public:
    explicit LineMaker(const RandomSweepFile::TSpec& spec) : spec_(spec), random_(spec.seed) {}

    // The numbers of line `index`, a record's worth or, for the bad line, one more.
    std::vector<double> Numbers(std::size_t index) {
        std::vector<double> numbers{double(index + 1), Uniform(0, 30), Height(index)};
        for (int field = 3; field < 9; ++field)
            numbers.push_back(Chance(0.03) ? -0.0 : Uniform(-500, 500));
        if (index == spec_.badLine) {
            // The tenth number makes the line one the loader rejects. Returning here keeps the bad
            // line from being shortened.
            numbers.push_back(1.0);
            return numbers;
        }
        // One line in eight is short: from no number at all to eight of them.
        if (spec_.shortLines && Chance(0.125))
            numbers.resize(std::uniform_int_distribution<std::size_t>(0, 8)(random_));
        return numbers;
    }

    // Blanks between the numbers: mostly one, now and then more.
    std::string Gap() { return Chance(0.05) ? "   " : " "; }
    std::string LineEnd() { return Chance(0.1) ? "\r\n" : "\n"; }

private:
    double Height(std::size_t index) {
        switch (spec_.heights) {
        case RandomSweepFile::THeights::RandomWithTies:
            return Chance(0.03) ? -0.0
                                : 0.5 * double(std::uniform_int_distribution<int>(-8, 40)(random_));
        case RandomSweepFile::THeights::Falling:
            // Integer division makes the runs: with 1500 lines, index 0 alone gives 500 (height
            // 250.0), indexes 1 to 3 give 499 (249.5), and index 4 gives 498.
            return 0.5 * double((spec_.lines - index) / 3);
        case RandomSweepFile::THeights::AllEqual:
            return 7.25;
        }
        return 0.0;
    }

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    const RandomSweepFile::TSpec& spec_;
    std::mt19937_64 random_;
};

} // namespace

RandomSweepFile::RandomSweepFile(const QString& path, const TSpec& spec) : path_(path) {
    LineMaker maker(spec);
    std::string text;
    bool beforeBadLine = true;
    for (std::size_t index = 0; index < spec.lines; ++index) {
        const std::vector<double> numbers = maker.Numbers(index);
        // Once the bad line is reached this stays false, so neither that line nor any later one
        // becomes a record.
        beforeBadLine = beforeBadLine && index != spec.badLine;
        TRecord record;
        for (std::size_t field = 0; field < numbers.size(); ++field) {
            text += (field == 0 ? "" : maker.Gap()) + Text(numbers[field]);
            // Only the first nine numbers fit a record, and fields that the line lacks stay null.
            if (field < record.size())
                record[field] = numbers[field];
        }
        text += maker.LineEnd();
        if (beforeBadLine)
            records_.push_back(record);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}
