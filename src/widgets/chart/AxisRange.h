#pragma once

// The values at the two ends of an axis.
struct AxisRange {
    double Minimum = 0.0;
    double Maximum = 0.0;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};
