#include "AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

AxisScale::AxisScale(AxisRange range, int startPixel, int endPixel) noexcept
    : range_(range), start_(startPixel), end_(endPixel), pixelsPerValue_(0.0),
      middle_(startPixel + (endPixel - startPixel) / 2) {
    const double span = range.Maximum - range.Minimum;
    if (span != 0.0)
        pixelsPerValue_ = (endPixel - startPixel) / span;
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

double AxisScale::ToValue(int pixel) const noexcept {
    const double span = range_.Maximum - range_.Minimum;
    if (span == 0.0 || end_ == start_)
        return range_.Minimum;
    return range_.Minimum + static_cast<double>(pixel - start_) * span / (end_ - start_);
}
