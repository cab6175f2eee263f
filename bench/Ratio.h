#pragma once

#include <string>

class Samples;

// The ratio of two measured quantities: the ratio of their medians, and how
// far it moves, as the smallest and largest ratio of the samples taken in the
// same repetition (the n-th of one over the n-th of the other).
class Ratio {
public:
    static Ratio Of(const Samples& numerator, const Samples& denominator);

    double Median() const noexcept { return median_; }
    double Minimum() const noexcept { return minimum_; }
    double Maximum() const noexcept { return maximum_; }
    // "2.41 (2.20–2.63)"
    std::string Text() const;

private:
    double median_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
};
