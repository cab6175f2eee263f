#pragma once

#include "AxisRange.h"
#include "AxisScale.h"
#include "TChartAxis.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

// One axis as it is drawn: its scale and its labels (values from the top
// down, with their texts).
struct AxisLayout {
    AxisScale Scale;
    std::vector<double> Values;
    QStringList Texts;
};

// Where the parts of a chart go in a widget of a given size: the plotting area
// inside the margins, with room below it for the bottom axis (line, ticks,
// labels, title) and left of it for the left axis (title turned to read
// upwards, labels, ticks, line).
struct ChartLayout {
    // In pixels; fixed, never scaled to the screen's resolution.
    static constexpr int kMarginPercentX = 3; // of the width, left and right
    static constexpr int kMarginPercentY = 4; // of the height, top and bottom
    static constexpr int kAxisLineWidth = 2;
    static constexpr int kTickLength = 4;
    static constexpr int kMinorTickLength = 2;
    static constexpr int kMinorTicks = 3; // between two labels
    static constexpr int kTextGap = 2;
    // The strip along the plotting area's bottom and left edge that holds the
    // axis line and the tick marks.
    static constexpr int kTickStrip = kAxisLineWidth + kTickLength;

    QRect Inside; // the widget within its margins
    QRect Plot;
    AxisLayout Bottom;
    AxisLayout Left;

    static ChartLayout Compute(QSize size, const QFontMetrics& metrics, const TChartAxis& bottom,
                               AxisRange bottomRange, const TChartAxis& left, AxisRange leftRange,
                               const QLocale& locale = QLocale());
};
