#include "AxisLabels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Relative tolerance of the label walk: a label within it of an axis end still counts.
constexpr double kLabelTolerance = 1e-12;
// Above this ratio of range to step the step is always too fine.
constexpr double kMaxStepRatio = 2147483647.0;
// Two ends closer than this get one label.
constexpr double kMinLabelledRange = 1e-10;

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// The upper end divided by the step, cut towards zero, times the step; then
// one step lower while that lies above the upper end. A quotient that falls
// just short of a whole number through rounding (3 / 0.1 gives 29.999...)
// still reaches that number, so an upper end that is a multiple of the step
// gets its label.
double FirstLabel(double upper, double step) {
    const double tolerance = kLabelTolerance * std::max(1.0, std::abs(upper));
    double quotient = std::trunc(upper / step);
    if ((quotient + 1.0) * step <= upper + tolerance)
        quotient += 1.0;
    double first = quotient * step;
    while (first > upper + tolerance)
        first -= step;
    return first;
}

// 17 significant digits of |value| and the decimal exponent of the first one.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits ToDecimalDigits(double magnitude) {
    std::array<char, 40> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, 16);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    DecimalDigits decimal;
    decimal.digits.reserve(17);
    for (const char c : text.substr(0, e))
        if (c != '.')
            decimal.digits.push_back(c);
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    decimal.exponent);
    return decimal;
}

void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| times 1000, rounded half away from zero in decimal, as digits.
std::string ThousandthsOf(double magnitude) {
    const DecimalDigits decimal = ToDecimalDigits(magnitude);
    const int keep = decimal.exponent + 4; // digits down to the thousandths
    std::string kept;
    bool roundUp = false;
    if (keep >= static_cast<int>(decimal.digits.size())) {
        kept = decimal.digits +
               std::string(static_cast<std::size_t>(keep) - decimal.digits.size(), '0');
    } else if (keep >= 0) {
        kept = decimal.digits.substr(0, static_cast<std::size_t>(keep));
        roundUp = decimal.digits[static_cast<std::size_t>(keep)] >= '5';
    }
    if (roundUp)
        IncrementDigits(kept);
    return kept;
}

QString Grouped(std::string_view digits, const QString& separator) {
    QString text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += QLatin1Char(digits[i]);
    }
    return text;
}

} // namespace

double NextLabelStep(double step) {
    if (step >= 10.0)
        return 10.0 * NextLabelStep(step / 10.0);
    if (step < 1.0)
        return NextLabelStep(step * 10.0) / 10.0;
    if (step < 2.0)
        return 2.0;
    if (step < 5.0)
        return 5.0;
    return 10.0;
}

double LabelStep(AxisRange range, double increment, int axisLength, int labelSize) {
    const double room =
        labelSize == 0
            ? 1.0
            : RoundHalfEven(axisLength / (labelSize + RoundHalfEven(labelSize * 10 / 100.0)));
    if (room < 1.0)
        return kMinLabelStep;
    const double span = range.Maximum - range.Minimum;
    double step = increment > 0.0 ? increment : (span >= 1.0 ? 1.0 : kMinLabelStep);
    while (span / step >= kMaxStepRatio || RoundHalfEven(span / step) > room)
        step = NextLabelStep(step);
    return std::max(step, kMinLabelStep);
}

std::vector<double> LabelValues(AxisRange range, double step) {
    const double lower = range.Minimum;
    const double upper = range.Maximum;
    const double first = PrintSame(lower, upper) ? upper : FirstLabel(upper, step);
    if (upper - lower < kMinLabelledRange || PrintSame(first, first - step))
        return {first};
    std::vector<double> values;
    const double bottom = (lower - kLabelTolerance) / (1.0 + kLabelTolerance);
    for (double value = first; value >= bottom && values.size() < kMaxLabels; value -= step)
        values.push_back(value);
    return values;
}

bool PrintSame(double a, double b) {
    std::array<char, 32> textA{};
    std::array<char, 32> textB{};
    const auto endA =
        std::to_chars(textA.data(), textA.data() + textA.size(), a, std::chars_format::general, 15);
    const auto endB =
        std::to_chars(textB.data(), textB.data() + textB.size(), b, std::chars_format::general, 15);
    return std::string_view(textA.data(), endA.ptr) == std::string_view(textB.data(), endB.ptr);
}

QString FormatLabel(double value, const QLocale& locale) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    std::string thousandths = ThousandthsOf(std::abs(value));
    if (thousandths.size() < 4)
        thousandths.insert(0, 4 - thousandths.size(), '0');
    const std::string_view all(thousandths);
    std::string_view whole = all.substr(0, all.size() - 3);
    std::string_view decimals = all.substr(all.size() - 3);
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.remove_suffix(1);
    QString text;
    if (std::signbit(value) && (whole != "0" || !decimals.empty()))
        text += QLatin1Char('-');
    text += Grouped(whole, locale.groupSeparator());
    if (!decimals.empty())
        text += locale.decimalPoint() +
                QString::fromLatin1(decimals.data(), static_cast<qsizetype>(decimals.size()));
    return text;
}
