#pragma once

#include "AxisRange.h"

#include <QString>

#include <optional>

// The settings of one axis of a chart and whether it follows the data.
struct TChartAxis {
    // Whether both ends follow the data, and the fixed ends when they do not.
    struct TLimits {
        bool Automatic = true;
        double Minimum = 0.0;
        double Maximum = 0.0;

        friend bool operator==(const TLimits&, const TLimits&) = default;
    };

    QString Title;
    double Increment = 0.0; // the smallest label step; 0 leaves the step to the room for labels
    TLimits Limits;

    // The range the axis shows: the data's while automatic (0 to 0 without
    // data), the fixed ends otherwise.
    AxisRange Shown(std::optional<AxisRange> data) const {
        if (!Limits.Automatic)
            return {Limits.Minimum, Limits.Maximum};
        return data.value_or(AxisRange{});
    }
};
