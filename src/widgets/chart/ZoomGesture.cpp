/*
 * Decides what a mouse drag on the chart does and turns a rubber band's pixel corners into axis
 * ranges through the axes' scales; the functions keep no state, and RangesUnderBand builds each
 * range with ZoomedRange.
 */
#include "ZoomGesture.h"

#include <algorithm>
#include <cstdlib>

ZoomAction DecideZoom(QPoint press, QPoint release, int minimumPixels) {
    const int dx = release.x() - press.x();
    const int dy = release.y() - press.y();
    // The test uses <=, so a drag of exactly minimumPixels on either axis still does nothing. With
    // 16: press (100,100) and release (120,130) give dx 20, dy 30 and zoom; release (80,130)
    // unzooms; release (110,130) does nothing.
    if (std::abs(dx) <= minimumPixels || std::abs(dy) <= minimumPixels)
        return ZoomAction::None;
    return dx > 0 && dy > 0 ? ZoomAction::Zoom : ZoomAction::Unzoom;
}

bool PressStartsDrag(QPoint point, const QRect& plot, int stripWidth) {
    const int x = point.x();
    const int y = point.y();
    const bool withinColumns = x >= plot.left() && x <= plot.right();
    const bool withinRows = y >= plot.top() && y <= plot.bottom();
    // A point beyond a corner of the plot lies in neither strip, since each strip also needs the
    // point within the plot's columns or rows.
    const bool onBottomStrip =
        withinColumns && y > plot.bottom() && y <= plot.bottom() + stripWidth;
    const bool onLeftStrip = withinRows && x < plot.left() && x >= plot.left() - stripWidth;
    return (withinColumns && withinRows) || onBottomStrip || onLeftStrip;
}

AxisRange ZoomedRange(double a, double b) {
    AxisRange range{std::min(a, b), std::max(a, b)};
    // With a = 5 and b = 2 the range is [2, 5]; with a = b = 3 it becomes [3, 3 + 1e-10].
    if (range.Maximum - range.Minimum < kMinZoomRange)
        range.Maximum = range.Minimum + kMinZoomRange;
    return range;
}

ZoomRanges RangesUnderBand(QPoint corner1, QPoint corner2, const AxisScale& bottom,
                           const AxisScale& left) {
    const int leftEdge = std::min(corner1.x(), corner2.x());
    const int rightEdge = std::max(corner1.x(), corner2.x());
    const int topEdge = std::min(corner1.y(), corner2.y());
    const int bottomEdge = std::max(corner1.y(), corner2.y());
    // ZoomedRange orders its two values, so the edges need not be passed in value order although
    // screen y grows downwards.
    return {ZoomedRange(bottom.ToValue(leftEdge), bottom.ToValue(rightEdge)),
            ZoomedRange(left.ToValue(bottomEdge), left.ToValue(topEdge))};
}
