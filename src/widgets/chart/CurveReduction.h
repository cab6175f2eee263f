#pragma once

#include "AxisScale.h"
#include "PointChunks.h"

#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstddef>
#include <vector>

// What a line series draws in a plotting area, reduced to what can show at
// pixel resolution, so that drawing costs about the same for a thousand
// points as for a million.
struct ReducedCurve {
    // The pieces of the line, clipped to the plotting area (one pixel around
    // it allowed); each has at least two vertices.
    std::vector<QPolygon> Lines;
    // The distinct pixels that get a marker and whose marker can reach into
    // the plotting area, in the order of the points.
    std::vector<QPoint> Markers;
};

// Reduces the points (ascending X) drawn by the two scales in `plot`:
// - only the points within the bottom axis' range take part, with one
//   neighbour on each side for the segments that cross its ends;
// - a point without colour, or one that has no pixel (NaN), breaks the line:
//   no segment leads to it or from it;
// - within one run of points without a break, the points that fall on the same
//   pixel column are reduced to the first, the lowest, the highest and the last
//   of them, which draws the same pixels as every segment between them;
// - every point with a colour gets a marker, once per distinct pixel.
//
// A large curve is cut into stretches of whole columns, reduced side by side
// on several threads and joined: the result is the same as one pass gives.
ReducedCurve ReduceCurve(const PointChunks& points, const AxisScale& bottom, const AxisScale& left,
                         const QRect& plot);
// The same, cut into at most `stretches` stretches, whatever the curve's size.
ReducedCurve ReduceCurveInStretches(const PointChunks& points, const AxisScale& bottom,
                                    const AxisScale& left, const QRect& plot,
                                    std::size_t stretches);
