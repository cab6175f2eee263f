#include "TextToFloat.h"

#include "DecimalSeparator.h"
#include "PlainDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

// A double is decided by at most 767 significant decimal digits (the longest
// exact midpoint between two doubles), so any longer significand may be cut
// after this many digits, with one non-zero digit standing in for the rest.
constexpr std::size_t kKeptDigits = 780;
// With the value written as 0.DDD x 10^e: from this e on it exceeds every
// double, and below the other bound it rounds to zero.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -323;
// An exponent may not go on with digits once its value has reached this, which
// bounds it below 5000 in magnitude: far beyond every double either way.
constexpr std::int64_t kExponentDigitsStop = 500;
// The mantissa's digits are read as one integer, which must fit the 80-bit
// extended range. An integer of fewer digits always does, and one of more
// digits never does.
constexpr std::size_t kExtendedDigits = 4933;
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "the mantissa bound assumes the 80-bit extended range");

// The parts of a number's text whose syntax has been checked.
struct NumberText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
};

// The magnitude: its digits without leading zeros (in up to two pieces, as
// they stand in the text) and the power of ten that turns 0.DDD into it.
struct Significand {
    std::string_view head;
    std::string_view tail;
    std::int64_t exponent = 0;

    bool IsZero() const noexcept { return head.empty() && tail.empty(); }
};

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

std::string_view ScanDigits(std::string_view text, std::size_t& pos) noexcept {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

bool ScanSign(std::string_view text, std::size_t& pos) noexcept {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        return text[pos++] == '-';
    }
    return false;
}

// The exponent after 'E' or 'e': an optional sign, then digits, none at all
// meaning 0. False when a digit follows once the value has reached the stop.
bool ScanExponent(std::string_view text, std::size_t& pos, std::int64_t& exponent) noexcept {
    const bool negative = ScanSign(text, pos);
    std::int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (magnitude >= kExponentDigitsStop) {
            return false;
        }
        magnitude = magnitude * 10 + (text[pos] - '0');
    }
    exponent = negative ? -magnitude : magnitude;
    return true;
}

bool Scan(std::string_view text, char separator, NumberText& number) noexcept {
    std::size_t pos = 0;
    number.negative = ScanSign(text, pos);
    number.integerDigits = ScanDigits(text, pos);
    const bool hasSeparator = pos < text.size() && text[pos] == separator;
    if (hasSeparator) {
        ++pos;
        number.fractionDigits = ScanDigits(text, pos);
    }
    if (number.integerDigits.empty() && number.fractionDigits.empty() && !hasSeparator) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (!ScanExponent(text, pos, number.exponent)) {
            return false;
        }
    }
    return pos == text.size();
}

std::string_view WithoutLeadingZeros(std::string_view digits) noexcept {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

Significand SignificandOf(const NumberText& number) noexcept {
    const std::string_view integer = WithoutLeadingZeros(number.integerDigits);
    if (!integer.empty()) {
        return {integer, number.fractionDigits,
                number.exponent + static_cast<std::int64_t>(integer.size())};
    }
    const std::string_view fraction = WithoutLeadingZeros(number.fractionDigits);
    const auto skipped = static_cast<std::int64_t>(number.fractionDigits.size() - fraction.size());
    return {{}, fraction, number.exponent - skipped};
}

// Whether the mantissa's digits, accumulated one at a time in extended
// precision (value times ten plus the digit), leave the extended range. Only
// an integer of exactly kExtendedDigits digits needs the accumulation.
bool MantissaOverflows(const Significand& significand) noexcept {
    const std::size_t digits = significand.head.size() + significand.tail.size();
    if (digits != kExtendedDigits) {
        return digits > kExtendedDigits;
    }
    long double value = 0.0L;
    for (const std::string_view part : {significand.head, significand.tail}) {
        for (const char digit : part) {
            value = value * 10.0L + static_cast<long double>(digit - '0');
        }
    }
    return std::isinf(value);
}

bool HasNonZeroDigit(std::string_view digits) noexcept {
    return digits.find_first_not_of('0') != std::string_view::npos;
}

// Writes the significand as the digits of 0.DDD, cut to kKeptDigits.
char* WriteDigits(const Significand& significand, char* out) noexcept {
    const std::size_t fromHead = std::min(significand.head.size(), kKeptDigits);
    const std::size_t fromTail = std::min(significand.tail.size(), kKeptDigits - fromHead);
    out = std::copy_n(significand.head.data(), fromHead, out);
    out = std::copy_n(significand.tail.data(), fromTail, out);
    if (HasNonZeroDigit(significand.head.substr(fromHead)) ||
        HasNonZeroDigit(significand.tail.substr(fromTail))) {
        *out++ = '1';
    }
    return out;
}

// Rounds a significand within the double range, as the standard library's
// correctly rounded reading of "[-]0.DDDe<exponent>".
bool RoundToDouble(bool negative, const Significand& significand, double& value) noexcept {
    char text[kKeptDigits + 32];
    char* out = text;
    if (negative) {
        *out++ = '-';
    }
    *out++ = '0';
    *out++ = '.';
    out = WriteDigits(significand, out);
    *out++ = 'e';
    out = std::to_chars(out, text + sizeof text, significand.exponent).ptr;
    double result = 0.0;
    const std::from_chars_result read = std::from_chars(text, out, result);
    if (read.ec == std::errc::result_out_of_range && significand.exponent < 0) {
        result = negative ? -0.0 : 0.0;
    } else if (read.ec != std::errc{}) {
        return false;
    }
    value = result;
    return true;
}

bool Convert(const NumberText& number, double& value) noexcept {
    const Significand significand = SignificandOf(number);
    if (MantissaOverflows(significand)) {
        return false;
    }
    if (significand.IsZero() || significand.exponent < kUnderflowExponent) {
        value = number.negative ? -0.0 : 0.0;
        return true;
    }
    if (significand.exponent >= kOverflowExponent) {
        return false;
    }
    return RoundToDouble(number.negative, significand, value);
}

} // namespace

bool TextToFloat(std::string_view text, double& value) {
    const char separator = DecimalSeparator();
    double plain = 0.0;
    const char* const end = text.data() + text.size();
    const char* const stop = ReadPlainDecimal(text.data(), end, separator, separator, plain);
    if (stop != nullptr && stop == end) {
        value = plain;
        return true;
    }
    NumberText number;
    return Scan(text, separator, number) && Convert(number, value);
}
