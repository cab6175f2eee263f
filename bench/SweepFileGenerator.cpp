#include "SweepFileGenerator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

void AppendNumber(std::string& out, double value, int decimals) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    out.append(text.data(), result.ptr);
}

} // namespace

SweepFileGenerator::SweepFileGenerator(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

std::string SweepFileGenerator::SizeName(std::size_t lines) {
    int exponent = 0;
    std::size_t rest = lines;
    for (; rest >= 10 && rest % 10 == 0; rest /= 10)
        ++exponent;
    return rest == 1 ? "1e" + std::to_string(exponent) : std::to_string(lines);
}

std::string SweepFileGenerator::Describe(const TFileSpec& spec) {
    const char* kind = spec.shortLineEvery != 0             ? "short"
                       : spec.order == THeightOrder::Rising ? "rising"
                                                            : "falling";
    return std::string(kind) + " " + SizeName(spec.lines);
}

std::filesystem::path SweepFileGenerator::Write(const TFileSpec& spec) const {
    std::string name = Describe(spec);
    for (char& c : name)
        if (c == ' ')
            c = '-';
    const std::filesystem::path path = directory_ / (name + ".txt");
    std::ofstream file(path, std::ios::binary);
    std::string buffer;
    for (std::size_t line = 0; line < spec.lines; ++line) {
        const std::size_t step = spec.order == THeightOrder::Rising ? line : spec.lines - 1 - line;
        // Spread the short lines evenly, each count of numbers in turn.
        const bool isShort =
            spec.shortLineEvery != 0 && line % spec.shortLineEvery == spec.shortLineEvery / 3;
        const std::size_t numbers = isShort ? (line / spec.shortLineEvery) % 9 : 9;
        AppendLine(buffer, step, spec.lines, numbers);
        if (buffer.size() >= kFlushBytes) {
            file.write(buffer.data(), std::streamsize(buffer.size()));
            buffer.clear();
        }
    }
    file.write(buffer.data(), std::streamsize(buffer.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

// The numbers of sweep step `step` of `steps`, the first `numbers` of them.
void SweepFileGenerator::AppendLine(std::string& out, std::size_t step, std::size_t steps,
                                    std::size_t numbers) {
    const double t = double(step) / double(steps);
    const double wiggle = std::sin(double(step) * 0.7);
    const double phase = 2 * std::numbers::pi * t;
    const std::array<std::pair<double, int>, 9> fields{{
        {double(step + 1), 0},
        {14.0 + 0.25 * t, 4},
        {1.0 + 9.0 * t, 7},
        {50.0 + 30.0 * std::sin(3 * phase) + 0.5 * wiggle, 3},
        {20.0 * std::cos(5 * phase) + 0.5 * wiggle, 3},
        {1.5 + 0.4 * std::sin(2 * phase) + 0.01 * wiggle, 4},
        {6.0 + 2.0 * std::sin(phase) + 0.05 * wiggle, 3},
        {12.0 + 5.0 * std::cos(4 * phase) + 0.1 * wiggle, 3},
        {30.0 + 20.0 * std::sin(phase / 2) + 0.2 * wiggle, 2},
    }};
    for (std::size_t i = 0; i < numbers; ++i) {
        if (i > 0)
            out += ' ';
        AppendNumber(out, fields[i].first, fields[i].second);
    }
    out += '\n';
}
