#pragma once

#include "TPointerStyle.h"

#include <QColor>

#include <cstddef>
#include <string>

class TMemTable;

// A line series of a chart: its look, the table fields it is bound to, and its
// points kept in ascending order of X (equal X in the order they were added).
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

    // --- points, by ascending X ---
    std::size_t Count() const;
    double XValue(std::size_t index) const;
    double YValue(std::size_t index) const;
    bool HasColor(std::size_t index) const; // false: a point without colour, drawn as a gap
};
