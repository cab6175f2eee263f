#pragma once

#include "AxisRange.h"
#include "Samples.h"

#include <QImage>

class TDBChart;

// Times whole repaints of one chart into an image of the chart's size. Each
// repaint follows a zoom or an unzoom through the chart's own commands, which
// leave the chart to be drawn anew, as after the user's drag.
class ChartRepaintTimer {
public:
    // The chart must hold its points; its axes are taken to follow the data.
    explicit ChartRepaintTimer(TDBChart& chart);

    // Repaints with both axes spanning all the data.
    Samples Unzoomed(int repaints);
    // Repaints with the bottom axis zoomed to the middle 1 % of the data's
    // range and the left axis to the data's whole range.
    Samples Zoomed(int repaints);

private:
    double TimedRepaint();

    TDBChart& chart_;
    AxisRange bottom_;
    AxisRange left_;
    AxisRange zoomedBottom_;
    QImage picture_;
};
