#include "PlainDecimal.h"

#include <cstddef>
#include <cstdint>

namespace {

// An integer of at most 15 digits, and a power of ten up to 10^15, are both
// doubles exactly, so the one division of the first by the second, rounded
// once to nearest, is the correctly rounded value.
constexpr std::size_t kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// A run of digits read as one integer, which wraps once it has more than 19
// digits: the caller counts them and turns such a run away.
struct DigitRun {
    const char* end;
    std::uint64_t digits;
};

DigitRun ReadDigits(const char* pos, const char* end, std::uint64_t digits) noexcept {
    for (; pos != end; ++pos) {
        const auto digit = static_cast<unsigned char>(*pos - '0');
        if (digit > 9) {
            break;
        }
        digits = digits * 10 + digit;
    }
    return {pos, digits};
}

} // namespace

const char* ReadPlainDecimal(const char* pos, const char* end, char separator, char otherSeparator,
                             double& value) noexcept {
    // A blank separator would run into the blank that ends a number.
    if (IsDigit(separator) || IsDigit(otherSeparator) || separator == ' ' ||
        otherSeparator == ' ') {
        return nullptr;
    }
    const bool negative = pos != end && *pos == '-';
    pos += pos != end && (*pos == '-' || *pos == '+') ? 1 : 0;
    DigitRun run = ReadDigits(pos, end, 0);
    std::size_t count = static_cast<std::size_t>(run.end - pos);
    std::size_t fraction = 0;
    pos = run.end;
    if (pos != end && (*pos == separator || *pos == otherSeparator)) {
        ++pos;
        run = ReadDigits(pos, end, run.digits);
        fraction = static_cast<std::size_t>(run.end - pos);
        pos = run.end;
    }
    count += fraction;
    if (count == 0 || count > kExactDigits) {
        return nullptr;
    }
    const double magnitude = static_cast<double>(run.digits) / kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return pos;
}
