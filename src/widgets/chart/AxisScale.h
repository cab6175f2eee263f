#pragma once

#include "AxisRange.h"

#include <cmath>

// The linear mapping between the values of an axis and the pixels it covers.
// The start pixel shows the axis' minimum and the end pixel its maximum, so a
// vertical axis runs from its bottom pixel to its top pixel. On a zero range
// every value sits at the middle of the axis.
//
// Any two finite ends map every value between them to a finite pixel: a range
// wider than the largest double (-1e308 to 1e308) and one narrower than the
// smallest normal double (a subnormal spread) are mapped through the value's
// fraction of the range instead of a factor of pixels per value, which would
// be zero or infinite there.
class AxisScale {
public:
    AxisScale(AxisRange range, int startPixel, int endPixel) noexcept;

    AxisRange Range() const noexcept { return range_; }
    // Pixels between the two ends, whatever the direction.
    int Length() const noexcept;

    // The exact position of a value, not rounded; NaN for a NaN value. A value
    // far outside the range may lie beyond the doubles (an infinite pixel).
    double ToPixelF(double value) const noexcept {
        if (zeroRange_)
            return middle_;
        const double offset = value - range_.Minimum;
        if (std::isfinite(pixelsPerValue_) && std::isfinite(offset))
            return start_ + offset * pixelsPerValue_;
        return start_ + FractionOfRange(value) * (end_ - start_);
    }
    // The pixel of a value: rounded to the nearest pixel, a half to the even one,
    // and kept within +-kPixelLimit so far-away values stay representable.
    int ToPixel(double value) const noexcept;
    // The value under a pixel, kept within the finite doubles; the minimum on a
    // zero range or a zero-length axis.
    double ToValue(int pixel) const noexcept;

    static constexpr double kPixelLimit = 1e8;

private:
    // Where a value lies between the ends: 0 at the minimum, 1 at the maximum.
    double FractionOfRange(double value) const noexcept;

    AxisRange range_;
    int start_;
    int end_;
    bool zeroRange_;
    double pixelsPerValue_; // infinite where the range is too narrow or too wide for a factor
    double middle_;
};
