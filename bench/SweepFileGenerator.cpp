/*
 * Writes one benchmark sweep file per call. Steps decides the order of the step numbers, and Write
 * turns each step into a line of nine fixed-point numbers through AppendLine. It collects the text
 * in a buffer and writes it out once the buffer reaches about a megabyte. WriteToDisk then forces
 * the finished file to disk. Describe names each file after its height order and size, and the
 * object keeps only the directory the files go to.
 */
#include "SweepFileGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

// Flush threshold of 1 MiB, so a large file costs one write per megabyte rather than one per line.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
// The number of upward passes in a tied file, and also the size of each group of lines that share
// one height.
constexpr std::size_t kTiedPasses = 10;

// Fixed notation with exactly `decimals` digits after the point, so decimals 0 prints 1000.0 as
// "1000". Only the characters up to result.ptr are appended.
void AppendNumber(std::string& out, double value, int decimals) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    out.append(text.data(), result.ptr);
}

// Rises linearly from 1.0 at step 0 to just under 10.0. With 1000 steps, step 500 gives 1 + 9 *
// 0.5 = 5.5 and step 999 gives 9.991.
double Height(std::size_t step, std::size_t steps) {
    return 1.0 + 9.0 * double(step) / double(steps);
}

} // namespace

SweepFileGenerator::SweepFileGenerator(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

// Strips trailing zeros while counting them; if 1 is left, the size is a power of ten. 1000 gives
// rest 1 and exponent 3, so "1e3"; 2000 leaves rest 2, so "2000"; 1 gives "1e0".
std::string SweepFileGenerator::SizeName(std::size_t lines) {
    int exponent = 0;
    std::size_t rest = lines;
    for (; rest >= 10 && rest % 10 == 0; rest /= 10)
        ++exponent;
    return rest == 1 ? "1e" + std::to_string(exponent) : std::to_string(lines);
}

std::string SweepFileGenerator::OrderName(THeightOrder order) {
    switch (order) {
    case THeightOrder::Rising:
        return "rising";
    case THeightOrder::Falling:
        return "falling";
    case THeightOrder::Tied:
        return "tied";
    case THeightOrder::Random:
        return "random";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    throw std::logic_error("no such order");
}

std::string SweepFileGenerator::Describe(const TFileSpec& spec) {
    return OrderName(spec.order) + " " + SizeName(spec.lines);
}

// The sweep step of each line, in file order.
std::vector<std::size_t> SweepFileGenerator::Steps(const TFileSpec& spec) {
    std::vector<std::size_t> steps(spec.lines);
    // Steps 0 to lines - 1 in rising order; the other orders permute this sequence.
    std::iota(steps.begin(), steps.end(), std::size_t{0});
    if (spec.order == THeightOrder::Falling)
        std::ranges::reverse(steps);
    if (spec.order == THeightOrder::Random)
        std::ranges::shuffle(steps, std::mt19937_64(20261214));
    if (spec.order == THeightOrder::Tied) {
        // Pass p visits steps p, p + passes, p + 2 passes, ...
        const std::size_t perPass = std::max<std::size_t>(spec.lines / kTiedPasses, 1);
        for (std::size_t line = 0; line < spec.lines; ++line)
            steps[line] = (line % perPass) * kTiedPasses + line / perPass;
    }
    return steps;
}

std::filesystem::path SweepFileGenerator::Write(const TFileSpec& spec) const {
    std::string name = Describe(spec);
    // "rising 1e6" becomes the file name "rising-1e6.txt".
    std::ranges::replace(name, ' ', '-');
    const std::filesystem::path path = directory_ / (name + ".txt");
    std::ofstream file(path, std::ios::binary);
    std::string buffer;
    for (const std::size_t step : Steps(spec)) {
        // A tied file gives the steps of one group of ten the height of the group's first.
        const std::size_t heightStep =
            spec.order == THeightOrder::Tied ? step - step % kTiedPasses : step;
        AppendLine(buffer, step, Height(heightStep, spec.lines), spec.lines);
        if (buffer.size() >= kFlushBytes) {
            file.write(buffer.data(), std::streamsize(buffer.size()));
            buffer.clear();
        }
    }
    // Writes the remainder that stayed below the flush threshold.
    file.write(buffer.data(), std::streamsize(buffer.size()));
    // The stream's failure bits stay set once any write has failed, so this one check covers every
    // earlier write as well.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
    file.close();
    // Called after close, so all the data has been handed to the kernel before fsync.
    WriteToDisk(path);
    return path;
}

// The kernel writes dirty pages back in the background; waiting for that here
// keeps it out of the measurements that follow.
void SweepFileGenerator::WriteToDisk(const std::filesystem::path& path) {
    // A read-only descriptor is enough for fsync. It is closed whether or not fsync succeeded, and
    // the exception comes only after the close.
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    const bool written = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!written)
        throw std::runtime_error("cannot write " + path.string() + " to disk");
}

// The nine numbers of sweep step `step` of `steps`.
void SweepFileGenerator::AppendLine(std::string& out, std::size_t step, double height,
                                    std::size_t steps) {
    // t runs from 0 towards 1 across the sweep, and phase takes it to one full turn.
    const double t = double(step) / double(steps);
    // Changes with every single step, which gives each pixel column its own extremes.
    const double wiggle = std::sin(double(step) * 0.7);
    const double phase = 2 * std::numbers::pi * t;
    // Each pair is a value and its decimals. The first is the 1-based Id, step + 1 with no
    // decimals; the second runs from 14.0 towards 14.25.
    const std::array<std::pair<double, int>, 9> fields{{
        {double(step + 1), 0},
        {14.0 + 0.25 * t, 4},
        {height, 7},
        {50.0 + 30.0 * std::sin(3 * phase) + 0.5 * wiggle, 3},
        {20.0 * std::cos(5 * phase) + 0.5 * wiggle, 3},
        {1.5 + 0.4 * std::sin(2 * phase) + 0.01 * wiggle, 4},
        {6.0 + 2.0 * std::sin(phase) + 0.05 * wiggle, 3},
        {12.0 + 5.0 * std::cos(4 * phase) + 0.1 * wiggle, 3},
        {30.0 + 20.0 * std::sin(phase / 2) + 0.2 * wiggle, 2},
    }};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Single blanks go between the fields, with no blank after the last one.
        if (i > 0)
            out += ' ';
        AppendNumber(out, fields[i].first, fields[i].second);
    }
    out += '\n';
}
