#pragma once

#include "TLineSeries.h"

#include <cstddef>
#include <vector>

// A point as a series hands it out, comparable as a whole.
struct Point {
    double x;
    double y;
    bool hasColor;
    friend bool operator==(const Point&, const Point&) = default;
};

inline std::vector<Point> PointsOf(const TLineSeries& series) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < series.Count(); ++i)
        points.push_back({series.XValue(i), series.YValue(i), series.HasColor(i)});
    return points;
}
