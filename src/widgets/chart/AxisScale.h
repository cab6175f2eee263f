#pragma once

#include "AxisRange.h"

// The linear mapping between the values of an axis and the pixels it covers.
// The start pixel shows the axis' minimum and the end pixel its maximum, so a
// vertical axis runs from its bottom pixel to its top pixel. On a zero range
// every value sits at the middle of the axis.
class AxisScale {
public:
    AxisScale(AxisRange range, int startPixel, int endPixel) noexcept;

    AxisRange Range() const noexcept { return range_; }
    // Pixels between the two ends, whatever the direction.
    int Length() const noexcept;

    // The exact position of a value, not rounded; NaN for a NaN value.
    double ToPixelF(double value) const noexcept {
        return pixelsPerValue_ == 0.0 ? middle_
                                      : start_ + (value - range_.Minimum) * pixelsPerValue_;
    }
    // The pixel of a value: rounded to the nearest pixel, a half to the even one,
    // and kept within +-kPixelLimit so far-away values stay representable.
    int ToPixel(double value) const noexcept;
    // The value under a pixel; the minimum on a zero range or a zero-length axis.
    double ToValue(int pixel) const noexcept;

    static constexpr double kPixelLimit = 1e8;

private:
    AxisRange range_;
    int start_;
    int end_;
    double pixelsPerValue_; // 0 on a zero range
    double middle_;
};
