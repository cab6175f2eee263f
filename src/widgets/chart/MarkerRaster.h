#pragma once

#include "TPointerStyle.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <string_view>
#include <vector>

// The markers of a line series, 5 x 5 pixels around their point, written
// straight into the picture: a chart of a million points can have hundreds of
// thousands of distinct marker pixels, too many to draw one by one as shapes.

// The shape of a marker, top row first: 'o' the black outline, 'f' the
// series colour, '.' left as it is.
using MarkerSprite = std::array<std::string_view, 5>;
const MarkerSprite& SpriteOf(TPointerStyle style) noexcept;

// Draws a marker of `style` around each centre, in order, cut to `clip`.
// `image` must hold 32-bit pixels (Format_RGB32 or Format_ARGB32*).
void PaintMarkers(QImage& image, const QRect& clip, const std::vector<QPoint>& centres,
                  TPointerStyle style, QColor color);
