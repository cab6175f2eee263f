/*
 * Paints point markers as 5 by 5 sprites straight into a 32-bit image's pixels, without a painter.
 * In a sprite row '.' leaves the pixel alone, 'o' paints black and 'f' paints the series' colour.
 * CellsOf turns a sprite into offsets from the centre once per call, and PaintMarkers writes those
 * cells at each centre, checking each cell against the clip only for markers near its edge.
 */
#include "MarkerRaster.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kReach = 2; // a marker reaches 2 pixels from its point

// Whether a point lies within the rectangle's edges. Unlike QRect::contains(),
// an inverted rectangle contains nothing: QRect normalises it first, so the
// inner rectangle of a plotting area narrower than a marker would take in
// points outside the picture.
bool Within(const QRect& rect, QPoint point) {
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

constexpr MarkerSprite kRectangle = {"ooooo", "offfo", "offfo", "offfo", "ooooo"};
constexpr MarkerSprite kDiamond = {"..o..", ".ofo.", "offfo", ".ofo.", "..o.."};
constexpr MarkerSprite kStar = {"f.f.f", ".fff.", "fffff", ".fff.", "f.f.f"};

struct Cell {
    int dx;
    int dy;
    QRgb rgb;
};

std::vector<Cell> CellsOf(const MarkerSprite& sprite, QRgb fill) {
    std::vector<Cell> cells;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const char kind = sprite[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (kind != '.')
                cells.push_back({col - kReach, row - kReach, kind == 'o' ? qRgb(0, 0, 0) : fill});
        }
    return cells;
}

} // namespace

// A style matching no case, like psRectangle, gets the rectangle.
const MarkerSprite& SpriteOf(TPointerStyle style) noexcept {
    switch (style) {
    case TPointerStyle::psDiamond:
        return kDiamond;
    case TPointerStyle::psStar:
        return kStar;
    case TPointerStyle::psRectangle:
        break;
    }
    return kRectangle;
}

void PaintMarkers(QImage& image, const QRect& clip, const std::vector<QPoint>& centres,
                  TPointerStyle style, QColor color) {
    Q_ASSERT(image.depth() == 32);
    const QRect area = clip & image.rect();
    // Centres at least kReach inside the area keep all 25 cells inside; an area 4 pixels wide,
    // left 10 and right 13, gives left 12 and right 11, which holds no centre.
    const QRect wholeMarkers = area.adjusted(kReach, kReach, -kReach, -kReach);
    const std::vector<Cell> cells = CellsOf(SpriteOf(style), color.rgb());
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    // Rows may be padded, so row y starts y * bytesPerLine bytes in, and x counts 32-bit pixels.
    const auto pixel = [&](int x, int y) -> QRgb& {
        return reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x];
    };
    for (const QPoint& centre : centres) {
        if (Within(wholeMarkers, centre)) {
            for (const Cell& cell : cells)
                pixel(centre.x() + cell.dx, centre.y() + cell.dy) = cell.rgb;
            continue;
        }
        for (const Cell& cell : cells) {
            const QPoint at(centre.x() + cell.dx, centre.y() + cell.dy);
            if (Within(area, at))
                pixel(at.x(), at.y()) = cell.rgb;
        }
    }
}
