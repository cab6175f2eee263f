#pragma once

// The values at the two ends of an axis.
struct AxisRange {
    double Minimum = 0.0;
    double Maximum = 0.0;

    // Half the distance between the ends, computed so that it is finite for
    // any two finite ends: the whole overflows from -1e308 to 1e308.
    double HalfSpan() const noexcept { return Maximum * 0.5 - Minimum * 0.5; }

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};
