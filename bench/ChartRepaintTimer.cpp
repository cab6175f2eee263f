/*
 * Times renders of the chart into an offscreen image, each made right after a zoom to a thin
 * middle slice of the bottom axis or after undoing that zoom. The axis ranges are taken when the
 * timer is built, so the chart must already hold its data by then.
 */
#include "ChartRepaintTimer.h"

#include "TDBChart.h"

#include <QCoreApplication>
#include <QElapsedTimer>

ChartRepaintTimer::ChartRepaintTimer(TDBChart& chart)
    : chart_(chart), bottom_(chart.BottomRange()), left_(chart.LeftRange()),
      picture_(chart.size(), QImage::Format_RGB32) {
    const double middle = (bottom_.Minimum + bottom_.Maximum) / 2;
    // Half of one percent of the width on each side: a range from 0 to 1000 zooms to 495 to 505.
    const double halfWidth = (bottom_.Maximum - bottom_.Minimum) / 200;
    zoomedBottom_ = {middle - halfWidth, middle + halfWidth};
}

Samples ChartRepaintTimer::Unzoomed(int repaints) {
    Samples seconds;
    for (int i = 0; i < repaints; ++i) {
        // Zooms and then undoes the zoom, so each unzoomed render follows a fresh unzoom.
        chart_.Zoom(zoomedBottom_, left_);
        chart_.UndoZoom();
        seconds.Add(TimedRepaint());
    }
    return seconds;
}

Samples ChartRepaintTimer::Zoomed(int repaints) {
    Samples seconds;
    for (int i = 0; i < repaints; ++i) {
        chart_.UndoZoom();
        chart_.Zoom(zoomedBottom_, left_);
        seconds.Add(TimedRepaint());
    }
    // Leaves the chart unzoomed afterwards.
    chart_.UndoZoom();
    return seconds;
}

double ChartRepaintTimer::TimedRepaint() {
    QElapsedTimer timer;
    timer.start();
    chart_.render(&picture_);
    // The time is read before processEvents, so the repaint queued by the zoom is not counted.
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    // The zoom's own repaint request, which the window would serve next.
    QCoreApplication::processEvents();
    return seconds;
}
