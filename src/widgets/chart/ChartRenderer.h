#pragma once

#include "ChartLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

class TLineSeries;

// What a chart looks like apart from its layout and its series.
struct ChartLook {
    QFont Font;
    QColor Background;
    QString BottomTitle;
    QString LeftTitle;
};

// Draws a whole chart into `frame` (32-bit pixels, the widget's size): the
// background, the grid, the frame of the plotting area, the two axes with
// their ticks, labels and titles, then the series' lines and markers, cut to
// the plotting area. No chart title and no legend.
void RenderChart(QImage& frame, const ChartLayout& layout, const ChartLook& look,
                 const std::vector<const TLineSeries*>& series);
