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
// A label that the tolerance admits lies at most this fraction of a step, and
// of the range, beyond an end (or a few units in the last place of the end,
// where that is more): far below a pixel.
constexpr double kToleranceOfStep = 1e-6;
constexpr double kLastPlacesOfTolerance = 4.0;
// Above this ratio of range to step the step is always too fine.
constexpr double kMaxStepRatio = 2147483647.0;
// Two ends closer than this get one label.
constexpr double kMinLabelledRange = 1e-10;
// From this quotient of an end by the step on, the multiples of the step lie
// closer together than the doubles around that end.
constexpr double kWholeNumbersExact = 9007199254740992.0; // 2^53

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// The most a label may lie beyond an end through rounding whatever the
// relative tolerance says: a sliver of the step or of the range, whichever is
// less, or a few units in the last place of the end where those are more.
double Slack(double end, double step, AxisRange range) {
    const double magnitude = std::abs(end);
    const double lastPlace = magnitude - std::nextafter(magnitude, 0.0);
    const double span = range.Maximum - range.Minimum;
    return std::max(kToleranceOfStep * std::min(step, span), kLastPlacesOfTolerance * lastPlace);
}

// How far above the upper end a label that rounding moved there still counts
// as on the axis. Without the limit by the step, a step finer than 1e-12 of
// the end (R from 596877881.15 to 596877881.16) put a label a whole step above
// it; without the limit by the range, a zoom 1e-10 wide below 50 on the SWR
// axis (step 0.1) put the label 50 a tenth of the axis above it.
double UpperTolerance(AxisRange range, double step) {
    const double upper = range.Maximum;
    return std::min(kLabelTolerance * std::max(1.0, std::abs(upper)), Slack(upper, step, range));
}

// The range divided by the step, computed on the halves where the range itself
// overflows (-1e308 to 1e308).
double StepsInRange(AxisRange range, double step) {
    const double span = range.Maximum - range.Minimum;
    if (std::isfinite(span))
        return span / step;
    return range.HalfSpan() / step * 2.0;
}

// Whether a value lies outside the range by more than a sliver of it.
bool OffTheRange(double value, AxisRange range) {
    const double sliver = kToleranceOfStep * (range.Maximum - range.Minimum);
    return range.Minimum - value > sliver || value - range.Maximum > sliver;
}

// The upper end divided by the step, cut towards zero, times the step; then
// one step lower while that lies above the upper end. A quotient that falls
// just short of a whole number through rounding (3 / 0.1 gives 29.999...)
// still reaches that number, so an upper end that is a multiple of the step
// gets its label. Where the step is below the resolution of the doubles around
// the upper end (1e-12 beside 1e300), the nearest multiple is the end itself.
double FirstLabel(AxisRange range, double step) {
    const double upper = range.Maximum;
    const double quotient = std::trunc(upper / step);
    if (!(std::abs(quotient) < kWholeNumbersExact))
        return upper;
    const double tolerance = UpperTolerance(range, step);
    // Measured as distances from the end, which cannot overflow beside 1e308.
    const auto aboveUpper = [&](double label) { return label - upper > tolerance; };
    double first = quotient * step;
    const double next = (quotient + 1.0) * step;
    if (std::isfinite(next) && !aboveUpper(next))
        first = next;
    // Cut towards zero, a negative quotient lies a step above; rounding may
    // leave one more.
    for (int lower = 0; lower < 2 && aboveUpper(first); ++lower)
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

double LabelRoom(int axisLength, int labelSize) {
    if (labelSize == 0)
        return 1.0;
    return RoundHalfEven(axisLength / (labelSize + RoundHalfEven(labelSize * 10 / 100.0)));
}

// The step stops at 1e308, the last value of the sequence within the doubles:
// a range that needs more (the largest doubles on an axis with room for one
// label) gets the labels 1e308, 0 and -1e308 instead of one.
double LabelStep(AxisRange range, double increment, int axisLength, int labelSize) {
    const double room = LabelRoom(axisLength, labelSize);
    if (room < 1.0)
        return kMinLabelStep;
    const double span = range.Maximum - range.Minimum;
    double step = increment > 0.0 ? increment : (span >= 1.0 ? 1.0 : kMinLabelStep);
    while (StepsInRange(range, step) >= kMaxStepRatio ||
           RoundHalfEven(StepsInRange(range, step)) > room) {
        const double next = NextLabelStep(step);
        if (!std::isfinite(next))
            break;
        step = next;
    }
    return std::max(step, kMinLabelStep);
}

// A single label that lies off the axis (a range narrower than the step, such
// as a subnormal spread or 1e-117 with 14 digits alike, has no multiple of the
// step in it) goes to the upper end instead: the axis shows a value it holds,
// not one beside it.
std::vector<double> LabelValues(AxisRange range, double step, std::size_t maxLabels) {
    const double lower = range.Minimum;
    const double upper = range.Maximum;
    const double first = PrintSame(lower, upper) ? upper : FirstLabel(range, step);
    if (upper - lower < kMinLabelledRange || PrintSame(first, first - step))
        return {OffTheRange(first, range) ? upper : first};
    // The lowest label may lie below the lower end by no more than the first
    // above the upper end.
    const double bottom = std::max((lower - kLabelTolerance) / (1.0 + kLabelTolerance),
                                   lower - Slack(lower, step, range));
    std::vector<double> values;
    for (double value = first; value >= bottom && values.size() < maxLabels; value -= step)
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
