#pragma once

#include "AxisRange.h"
#include "PointChunks.h"
#include "TPointerStyle.h"

#include <QColor>

#include <cstddef>
#include <optional>
#include <string>

class TMemTable;

// A line series of a chart: its look, the table fields it is bound to, and its
// points kept in ascending order of X (equal X in the order they were added).
//
// Adding is cheap whatever the order of arrival: a point whose X is not below
// the largest X so far is appended; any other point waits in a list of late
// points, which is sorted and merged in the first time the points are read.
// The result is exactly the order that inserting each point after the last
// point whose X is less than or equal to its own would give, without moving
// the whole list for every point that arrives out of order.
class TLineSeries {
public:
    TLineSeries() = default;
    TLineSeries(const TLineSeries&) = delete;
    TLineSeries& operator=(const TLineSeries&) = delete;

    // --- settings ---
    QColor SeriesColor;
    TPointerStyle PointerStyle = TPointerStyle::psRectangle;
    std::string Title;
    TMemTable* DataSource = nullptr;
    std::string XValueSource; // field name of X
    std::string YValueSource; // field name of Y

    // --- points ---
    void Clear() noexcept;
    // hasColor false: a point without colour, drawn as a gap but counted in the ranges.
    void AddXY(double x, double y, bool hasColor);

    // --- points, by ascending X ---
    std::size_t Count() const;
    double XValue(std::size_t index) const;
    double YValue(std::size_t index) const;
    bool HasColor(std::size_t index) const; // false: a point without colour, drawn as a gap
    // All points in order, for drawing.
    const PointChunks& Points() const;

    // The smallest and largest X and Y of all points, those without colour
    // included; nothing for a series without points. NaN values are left out.
    std::optional<AxisRange> XRange() const noexcept { return xRange_; }
    std::optional<AxisRange> YRange() const noexcept { return yRange_; }

private:
    void MergeLatePoints() const;

    // Lazily merged: reading the points in order is logically const.
    mutable PointChunks sorted_; // ascending X; its last point has the largest X so far
    mutable PointChunks late_;   // points below that X, in the order they arrived
    std::optional<AxisRange> xRange_;
    std::optional<AxisRange> yRange_;
};
