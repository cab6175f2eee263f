#include "AxisScale.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <limits>

namespace {

// max - min, or half of it where the whole would overflow; `halved` says which.
double SpanOf(AxisRange range, bool& halved) noexcept {
    const double span = range.Maximum - range.Minimum;
    halved = !std::isfinite(span);
    return halved ? range.HalfSpan() : span;
}

} // namespace

AxisScale::AxisScale(AxisRange range, int startPixel, int endPixel) noexcept
    : range_(range), start_(startPixel), end_(endPixel), zeroRange_(range.Maximum == range.Minimum),
      pixelsPerValue_(std::numeric_limits<double>::infinity()),
      middle_(startPixel + (endPixel - startPixel) / 2) {
    bool halved = false;
    const double span = SpanOf(range, halved);
    // Below the smallest normal span the factor loses precision or overflows.
    if (!zeroRange_ && !halved && std::abs(span) >= DBL_MIN)
        pixelsPerValue_ = (endPixel - startPixel) / span;
}

double AxisScale::FractionOfRange(double value) const noexcept {
    bool halved = false;
    const double span = SpanOf(range_, halved);
    const double offset = value - range_.Minimum;
    // Halving is exact for all but subnormal values, which cannot matter beside
    // a span or an offset that overflows.
    if (halved || !std::isfinite(offset))
        return (value * 0.5 - range_.Minimum * 0.5) / (halved ? span : span * 0.5);
    return offset / span;
}

int AxisScale::Length() const noexcept {
    return std::abs(end_ - start_);
}

int AxisScale::ToPixel(double value) const noexcept {
    const double pixel = ToPixelF(value);
    if (std::isnan(pixel))
        return start_;
    return static_cast<int>(std::nearbyint(std::clamp(pixel, -kPixelLimit, kPixelLimit)));
}

// Where the span overflows, the value is weighted between the two ends (which
// then have opposite signs, so the two products never cancel into NaN). A pixel
// beyond the axis (a rubber band dragged past the plotting area) may give a
// value beyond the doubles: an axis never gets an infinite end.
double AxisScale::ToValue(int pixel) const noexcept {
    if (zeroRange_ || end_ == start_)
        return range_.Minimum;
    const double fraction = static_cast<double>(pixel - start_) / (end_ - start_);
    const double span = range_.Maximum - range_.Minimum;
    const double value = std::isfinite(span)
                             ? range_.Minimum + fraction * span
                             : (1.0 - fraction) * range_.Minimum + fraction * range_.Maximum;
    return std::clamp(value, -DBL_MAX, DBL_MAX);
}
