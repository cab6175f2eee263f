#include "CurveReduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// A marker reaches this many pixels from its point.
constexpr int kMarkerReach = 2;
// Pixel columns are told apart as whole numbers up to this far out.
constexpr double kColumnLimit = 1e15;
// A point whose pixel lies beyond the doubles (1e300 on an axis zoomed to
// 1e-10) is brought in to this far: a segment towards it leaves the plotting
// area as steeply as one towards the point itself, instead of going missing.
constexpr double kFarPixel = 1e300;

double Reachable(double pixel) {
    return std::isinf(pixel) ? std::copysign(kFarPixel, pixel) : pixel;
}

struct Vertex {
    double x;
    double y;
    std::size_t index; // of the point, to keep the order within a column
};

// The part of the segment a-b inside the box (Liang-Barsky), as the segment's
// parameters where it enters and leaves; 0 and 1 when both ends lie inside.
struct Clipped {
    double enter;
    double leave;
};

std::optional<Clipped> ClipSegment(QPointF a, QPointF b, const QRectF& box) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const std::array<double, 4> towards = {-dx, dx, -dy, dy};
    const std::array<double, 4> room = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                                        box.bottom() - a.y()};
    Clipped clipped{0.0, 1.0};
    for (std::size_t i = 0; i < towards.size(); ++i) {
        if (towards[i] == 0.0) {
            if (room[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = room[i] / towards[i];
        if (towards[i] < 0.0)
            clipped.enter = std::max(clipped.enter, t);
        else
            clipped.leave = std::min(clipped.leave, t);
    }
    if (clipped.enter > clipped.leave)
        return std::nullopt;
    return clipped;
}

QPointF Along(QPointF a, QPointF b, double t) {
    return a + t * (b - a);
}

QPoint Rounded(QPointF point) {
    return {static_cast<int>(std::nearbyint(point.x())),
            static_cast<int>(std::nearbyint(point.y()))};
}

// Cuts a run's polyline into the pieces that lie within the box.
void AddClippedPieces(const std::vector<Vertex>& run, const QRectF& box,
                      std::vector<QPolygon>& lines) {
    QPolygon piece;
    const auto finishPiece = [&] {
        if (piece.size() >= 2)
            lines.push_back(piece);
        piece.clear();
    };
    for (std::size_t i = 1; i < run.size(); ++i) {
        const QPointF a(run[i - 1].x, run[i - 1].y);
        const QPointF b(run[i].x, run[i].y);
        const std::optional<Clipped> inside = ClipSegment(a, b, box);
        if (!inside) {
            finishPiece();
            continue;
        }
        if (piece.isEmpty() || inside->enter > 0.0) {
            finishPiece();
            piece << Rounded(Along(a, b, inside->enter));
        }
        piece << Rounded(Along(a, b, inside->leave));
        if (inside->leave < 1.0)
            finishPiece();
    }
    finishPiece();
}

// Collects the reduced vertices of one run of points without a break.
class RunReducer {
public:
    void Add(const Vertex& v, std::int64_t column) {
        if (count_ > 0 && column != column_)
            FlushColumn();
        column_ = column;
        if (count_ == 0)
            first_ = minY_ = maxY_ = v;
        if (v.y < minY_.y)
            minY_ = v;
        if (v.y > maxY_.y)
            maxY_ = v;
        last_ = v;
        ++count_;
    }

    // Ends the run: its vertices go out as clipped pieces of line.
    void Finish(const QRectF& box, std::vector<QPolygon>& lines) {
        FlushColumn();
        AddClippedPieces(vertices_, box, lines);
        vertices_.clear();
    }

private:
    void FlushColumn() {
        if (count_ == 0)
            return;
        std::array<Vertex, 4> kept = {first_, minY_, maxY_, last_};
        std::ranges::sort(kept, {}, &Vertex::index);
        for (const Vertex& v : kept)
            if (vertices_.empty() || vertices_.back().index != v.index)
                vertices_.push_back(v);
        count_ = 0;
    }

    std::vector<Vertex> vertices_;
    std::int64_t column_ = 0;
    std::size_t count_ = 0;
    Vertex first_{}, minY_{}, maxY_{}, last_{};
};

// Keeps one marker per distinct pixel within each column. Points come in
// ascending X, so the pixels of one column come together.
class MarkerCollector {
public:
    explicit MarkerCollector(const QRect& plot)
        : area_(plot.adjusted(-kMarkerReach, -kMarkerReach, kMarkerReach, kMarkerReach)),
          seen_(static_cast<std::size_t>(std::max(area_.height(), 0)), 0) {}

    // A point at pixel column `column` and at the unrounded height y.
    void Add(double column, double y) {
        const double row = std::nearbyint(y);
        if (column < area_.left() || column > area_.right() || row < area_.top() ||
            row > area_.bottom())
            return;
        const QPoint pixel(static_cast<int>(column), static_cast<int>(row));
        if (pixel.x() != column_) {
            column_ = pixel.x();
            ++stamp_;
        }
        std::uint32_t& seen = seen_[static_cast<std::size_t>(pixel.y() - area_.top())];
        if (seen == stamp_)
            return;
        seen = stamp_;
        markers_.push_back(pixel);
    }

    std::vector<QPoint> Take() { return std::move(markers_); }

private:
    QRect area_;
    std::vector<std::uint32_t>
        seen_; // per row: the stamp of the last column that had a marker there
    std::uint32_t stamp_ = 1;
    int column_ = 0;
    std::vector<QPoint> markers_;
};

} // namespace

ReducedCurve ReduceCurve(const PointChunks& points, const AxisScale& bottom, const AxisScale& left,
                         const QRect& plot) {
    const AxisRange visible = bottom.Range();
    std::size_t first = points.LowerBoundX(visible.Minimum);
    std::size_t last = points.UpperBoundX(visible.Maximum);
    first = first > 0 ? first - 1 : first;
    last = std::min(points.Size(), last + 1);

    const QRectF box(QPointF(plot.left() - 1, plot.top() - 1),
                     QPointF(plot.right() + 1, plot.bottom() + 1));
    ReducedCurve curve;
    RunReducer run;
    MarkerCollector markers(plot);
    for (std::size_t i = first; i < last; ++i) {
        const double x = Reachable(bottom.ToPixelF(points.X(i)));
        const double y = Reachable(left.ToPixelF(points.Y(i)));
        if (!points.HasColor(i) || std::isnan(x) || std::isnan(y)) {
            run.Finish(box, curve.Lines);
            continue;
        }
        const double column = std::nearbyint(std::clamp(x, -kColumnLimit, kColumnLimit));
        run.Add({x, y, i}, static_cast<std::int64_t>(column));
        markers.Add(column, y);
    }
    run.Finish(box, curve.Lines);
    curve.Markers = markers.Take();
    return curve;
}
