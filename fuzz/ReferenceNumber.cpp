#include "ReferenceNumber.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string TakeDigits(std::string_view text, std::size_t& pos) {
    std::string digits;
    while (pos < text.size() && IsDigit(text[pos])) {
        digits.push_back(text[pos++]);
    }
    return digits;
}

std::string TakeSign(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        return std::string(1, text[pos++]);
    }
    return {};
}

// The exponent's digits as the sweep file allows them: none may follow once
// the value has reached 500.
bool ExponentDigitsStopInTime(const std::string& digits) {
    int value = 0;
    for (const char digit : digits) {
        if (value >= 500) {
            return false;
        }
        value = value * 10 + (digit - '0');
    }
    return true;
}

// Whether the mantissa's digits, read as one integer the plain way (value times
// ten plus the digit, in 80-bit extended precision), leave the extended range.
bool MantissaOverflows(const std::string& digits) {
    long double value = 0.0L;
    for (const char digit : digits) {
        value = value * 10.0L + static_cast<long double>(digit - '0');
    }
    return std::isinf(value);
}

// The text rewritten in strtod's own syntax, or nothing when it is no number.
std::optional<std::string> CanonicalText(std::string_view text, char separator) {
    std::size_t pos = 0;
    std::string canonical = TakeSign(text, pos);
    const std::string integer = TakeDigits(text, pos);
    std::string fraction;
    const bool hasSeparator = pos < text.size() && text[pos] == separator;
    if (hasSeparator) {
        ++pos;
        fraction = TakeDigits(text, pos);
    }
    if (integer.empty() && fraction.empty() && !hasSeparator) {
        return std::nullopt;
    }
    canonical += (integer.empty() ? "0" : integer) + "." + fraction + "e";
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        canonical += TakeSign(text, pos);
        const std::string exponent = TakeDigits(text, pos);
        if (!ExponentDigitsStopInTime(exponent)) {
            return std::nullopt;
        }
        canonical += exponent.empty() ? "0" : exponent;
    } else {
        canonical += "0";
    }
    if (pos != text.size() || MantissaOverflows(integer + fraction)) {
        return std::nullopt;
    }
    return canonical;
}

// strtod in the C locale, whatever locale the process has been given (Qt's
// application object takes the user's).
double CLocaleStrtod(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace

std::optional<double> ReferenceNumber(std::string_view text, char separator) {
    const std::optional<std::string> canonical = CanonicalText(text, separator);
    if (!canonical) {
        return std::nullopt;
    }
    const double value = CLocaleStrtod(*canonical);
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}
