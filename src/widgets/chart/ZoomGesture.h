#pragma once

#include "AxisRange.h"
#include "AxisScale.h"

#include <QPoint>
#include <QRect>

// The rules of the drag that zooms and unzooms a chart.

enum class ZoomAction { None, Zoom, Unzoom };

// A drag shorter than this many pixels either way does nothing.
inline constexpr int kZoomMinimumPixels = 16;
// The narrowest range a zoom leaves on an axis.
inline constexpr double kMinZoomRange = 1e-10;

// What the release at `release` of a drag pressed at `press` does: a drag of
// more than `minimumPixels` both ways zooms when it goes right and down, and
// unzooms in every other direction; anything shorter does nothing.
ZoomAction DecideZoom(QPoint press, QPoint release, int minimumPixels = kZoomMinimumPixels);

// Whether a press at `point` starts a drag: inside the plotting area `plot`
// (edges included) or on the strip of `stripWidth` pixels along its bottom or
// left edge where the axis line and its tick marks are.
bool PressStartsDrag(QPoint point, const QRect& plot, int stripWidth);

// The range between two values in order, widened to kMinZoomRange when narrower.
AxisRange ZoomedRange(double a, double b);

// The ranges a rubber band between two corners selects: the values under its
// left and right edges on the bottom axis and under its bottom and top edges
// on the left axis, by the axes' current scales.
struct ZoomRanges {
    AxisRange Bottom;
    AxisRange Left;
};
ZoomRanges RangesUnderBand(QPoint corner1, QPoint corner2, const AxisScale& bottom,
                           const AxisScale& left);
