#include "CurveReduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <future>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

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

// Rounds to the nearest whole number, a half to the even one, as
// std::nearbyint does, for |value| <= 2^51: adding 1.5 * 2^52 leaves no
// fraction bits, so the addition itself rounds. No library call, no branch.
double RoundHalfEven(double value) {
    constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52
    return (value + kShift) - kShift;
}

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
void AddClippedPieces(std::span<const Vertex> run, const QRectF& box,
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

// Where the points of a curve land in the plotting area.
class PointPixels {
public:
    PointPixels(const PointChunks& points, const AxisScale& bottom, const AxisScale& left)
        : points_(points), bottom_(bottom), left_(left) {}

    double X(std::size_t i) const { return Reachable(bottom_.ToPixelF(points_.X(i))); }
    double Y(std::size_t i) const { return Reachable(left_.ToPixelF(points_.Y(i))); }
    // The pixel column of x, as a whole number that fits a 64-bit integer.
    static double Column(double x) {
        return RoundHalfEven(std::clamp(x, -kColumnLimit, kColumnLimit));
    }
    // Whether the point breaks the line: it has no colour or no pixel.
    bool Breaks(std::size_t i, double x, double y) const {
        return !points_.HasColor(i) || std::isnan(x) || std::isnan(y);
    }
    Vertex VertexOf(std::size_t i) const { return {X(i), Y(i), i}; }

private:
    const PointChunks& points_;
    const AxisScale& bottom_;
    const AxisScale& left_;
};

// What a stretch of consecutive points reduces to, before clipping.
struct StretchReduction {
    // The reduced vertices of the runs without a break, one run after another.
    std::vector<Vertex> Vertices;
    // Where each run that ends within the stretch ends in Vertices (one past
    // its last vertex); the vertices after the last of them belong to a run
    // that goes on into the next stretch.
    std::vector<std::size_t> RunEnds;
    std::vector<QPoint> Markers;
    // The smallest and largest pixel column of a point that does not break
    // the line; none when every point breaks it.
    double FirstColumn = std::numeric_limits<double>::infinity();
    double LastColumn = -std::numeric_limits<double>::infinity();
};

// Reduces a stretch of points in one pass. Within one run, the points that
// share a pixel column are reduced to the first, the lowest, the highest and
// the last of them. Every point that does not break the line adds its pixel to
// the markers once per column (the columns come in order, so a column seen
// again after a break in the line is the one before). The per-point work has
// no branch that depends on how the curve wiggles.
class StretchReducer {
public:
    StretchReducer(const PointPixels& pixels, const QRect& plot)
        : pixels_(pixels),
          area_(plot.adjusted(-kMarkerReach, -kMarkerReach, kMarkerReach, kMarkerReach)),
          // One row more than the area: where points outside it leave their stamp.
          seen_(static_cast<std::size_t>(std::max(area_.height(), 0)) + 1, 0) {}

    StretchReduction Reduce(std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const double x = pixels_.X(i);
            const double y = pixels_.Y(i);
            if (pixels_.Breaks(i, x, y)) {
                EndRun();
                continue;
            }
            const double column = PointPixels::Column(x);
            AddToColumn(i, y, column);
            AddMarker(y);
        }
        FlushColumn();
        out_.Markers.resize(markerCount_);
        return std::move(out_);
    }

private:
    void AddToColumn(std::size_t i, double y, double column) {
        if (count_ == 0 || column != column_) {
            FlushColumn();
            column_ = column;
            first_ = minIndex_ = maxIndex_ = i;
            minY_ = maxY_ = y;
            StartMarkerColumn(column);
            out_.FirstColumn = std::min(out_.FirstColumn, column);
            out_.LastColumn = std::max(out_.LastColumn, column);
        }
        const bool lower = y < minY_;
        const bool higher = y > maxY_;
        minIndex_ = lower ? i : minIndex_;
        minY_ = lower ? y : minY_;
        maxIndex_ = higher ? i : maxIndex_;
        maxY_ = higher ? y : maxY_;
        last_ = i;
        ++count_;
    }

    void FlushColumn() {
        if (count_ == 0)
            return;
        std::array<std::size_t, 4> kept = {first_, minIndex_, maxIndex_, last_};
        std::ranges::sort(kept);
        for (const std::size_t index : kept)
            if (out_.Vertices.empty() || out_.Vertices.back().index != index)
                out_.Vertices.push_back(pixels_.VertexOf(index));
        count_ = 0;
    }

    void EndRun() {
        FlushColumn();
        if (out_.RunEnds.empty() || out_.RunEnds.back() != out_.Vertices.size())
            out_.RunEnds.push_back(out_.Vertices.size());
    }

    // A new column of markers, unless it is the one before (a break in the
    // line between points of one column): its rows start unseen, and there is
    // room for a marker in each of them.
    void StartMarkerColumn(double column) {
        markerColumnInside_ = column >= area_.left() && column <= area_.right();
        if (!markerColumnInside_ || column == markerColumn_)
            return;
        markerColumn_ = column;
        ++stamp_;
        const std::size_t room = markerCount_ + seen_.size();
        if (out_.Markers.size() < room)
            out_.Markers.resize(std::max(room, 2 * out_.Markers.size()));
    }

    void AddMarker(double y) {
        if (!markerColumnInside_)
            return;
        // Rows beyond the area come in to just outside it, where they fit an int.
        const double row = std::clamp(RoundHalfEven(std::clamp(y, -kColumnLimit, kColumnLimit)),
                                      area_.top() - 1.0, area_.bottom() + 1.0);
        const int pixelRow = static_cast<int>(row);
        const bool inside = pixelRow >= area_.top() && pixelRow <= area_.bottom();
        const std::size_t slot =
            inside ? static_cast<std::size_t>(pixelRow - area_.top()) : seen_.size() - 1;
        const bool fresh = inside && seen_[slot] != stamp_;
        seen_[slot] = stamp_;
        out_.Markers[markerCount_] = QPoint(static_cast<int>(markerColumn_), pixelRow);
        markerCount_ += fresh ? 1 : 0;
    }

    const PointPixels& pixels_;
    StretchReduction out_;

    // The column being reduced: how many points it has so far, and which.
    double column_ = 0.0;
    std::size_t count_ = 0;
    std::size_t first_ = 0, minIndex_ = 0, maxIndex_ = 0, last_ = 0;
    double minY_ = 0.0, maxY_ = 0.0;

    QRect area_; // where a marker's point lies when the marker can reach the plotting area
    // Per row: the stamp of the last column that had a marker there.
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 1;
    // The column of the markers being added, and whether it lies within the area.
    double markerColumn_ = std::numeric_limits<double>::quiet_NaN();
    bool markerColumnInside_ = false;
    std::size_t markerCount_ = 0;
};

// Where to cut [first, last) into `parts` stretches: only between two points
// that both have a pixel and lie in different columns, so that no column and
// no marker is split. Fewer stretches where no such place is found.
std::vector<std::size_t> StretchBounds(const PointPixels& pixels, std::size_t first,
                                       std::size_t last, std::size_t parts) {
    std::vector<std::size_t> bounds{first};
    const std::size_t step = (last - first) / std::max<std::size_t>(parts, 1);
    // A column that takes more than this many points is not searched to its end.
    const std::size_t searchLimit = std::max<std::size_t>(step / 2, 1);
    for (std::size_t k = 1; k < parts; ++k) {
        std::size_t cut = std::max(first + k * step, bounds.back() + 1);
        const std::size_t stop = std::min(last, cut + searchLimit);
        for (; cut < stop; ++cut) {
            const double x0 = pixels.X(cut - 1), y0 = pixels.Y(cut - 1);
            const double x1 = pixels.X(cut), y1 = pixels.Y(cut);
            if (!pixels.Breaks(cut - 1, x0, y0) && !pixels.Breaks(cut, x1, y1) &&
                PointPixels::Column(x0) != PointPixels::Column(x1))
                break;
        }
        if (cut < stop)
            bounds.push_back(cut);
    }
    bounds.push_back(last);
    return bounds;
}

std::vector<StretchReduction> ReduceStretches(const PointPixels& pixels, const QRect& plot,
                                              const std::vector<std::size_t>& bounds) {
    const auto reduce = [&](std::size_t k) {
        return StretchReducer(pixels, plot).Reduce(bounds[k], bounds[k + 1]);
    };
    const auto start = [&](std::size_t k) {
        try {
            return std::async(std::launch::async, reduce, k);
        } catch (const std::system_error&) {
            // No thread to be had: the stretch is reduced on this one, in turn.
            return std::async(std::launch::deferred, reduce, k);
        }
    };
    std::vector<std::future<StretchReduction>> others;
    for (std::size_t k = 1; k + 1 < bounds.size(); ++k)
        others.push_back(start(k));
    std::vector<StretchReduction> stretches;
    stretches.push_back(reduce(0));
    for (std::future<StretchReduction>& other : others)
        stretches.push_back(other.get());
    return stretches;
}

// The stretches hold the columns in order when each one's columns all lie
// before the next one's: then they join into what one pass would give.
bool InColumnOrder(const std::vector<StretchReduction>& stretches) {
    double lastColumn = -std::numeric_limits<double>::infinity();
    for (const StretchReduction& stretch : stretches) {
        if (stretch.FirstColumn == std::numeric_limits<double>::infinity())
            continue;
        if (stretch.FirstColumn <= lastColumn)
            return false;
        lastColumn = stretch.LastColumn;
    }
    return true;
}

// Joins the stretches' runs, a run going on from one stretch into the next,
// and cuts each whole run to the box.
ReducedCurve Join(std::vector<StretchReduction>& stretches, const QRectF& box) {
    ReducedCurve curve;
    std::vector<Vertex> run;
    for (StretchReduction& stretch : stretches) {
        const std::span<const Vertex> vertices(stretch.Vertices);
        std::size_t start = 0;
        for (const std::size_t end : stretch.RunEnds) {
            run.insert(run.end(), vertices.begin() + static_cast<std::ptrdiff_t>(start),
                       vertices.begin() + static_cast<std::ptrdiff_t>(end));
            AddClippedPieces(run, box, curve.Lines);
            run.clear();
            start = end;
        }
        run.insert(run.end(), vertices.begin() + static_cast<std::ptrdiff_t>(start),
                   vertices.end());
        curve.Markers.insert(curve.Markers.end(), stretch.Markers.begin(), stretch.Markers.end());
    }
    AddClippedPieces(run, box, curve.Lines);
    return curve;
}

// Below this many points a curve is reduced in one pass: a thread costs more.
constexpr std::size_t kPointsPerStretch = std::size_t{1} << 17;
constexpr std::size_t kMostStretches = 8;

// The points that take part: those within the bottom axis' range, with one
// neighbour on each side for the segments that cross its ends.
std::pair<std::size_t, std::size_t> VisiblePoints(const PointChunks& points,
                                                  const AxisScale& bottom) {
    const AxisRange visible = bottom.Range();
    const std::size_t first = points.LowerBoundX(visible.Minimum);
    const std::size_t last = points.UpperBoundX(visible.Maximum);
    return {first > 0 ? first - 1 : first, std::min(points.Size(), last + 1)};
}

} // namespace

ReducedCurve ReduceCurveInStretches(const PointChunks& points, const AxisScale& bottom,
                                    const AxisScale& left, const QRect& plot,
                                    std::size_t stretches) {
    const auto [first, last] = VisiblePoints(points, bottom);
    const QRectF box(QPointF(plot.left() - 1, plot.top() - 1),
                     QPointF(plot.right() + 1, plot.bottom() + 1));
    const PointPixels pixels(points, bottom, left);
    std::vector<StretchReduction> reduced;
    if (first < last && stretches > 1) {
        reduced = ReduceStretches(pixels, plot, StretchBounds(pixels, first, last, stretches));
        if (!InColumnOrder(reduced))
            reduced.clear();
    }
    if (reduced.empty())
        reduced.push_back(StretchReducer(pixels, plot).Reduce(first, last));
    return Join(reduced, box);
}

ReducedCurve ReduceCurve(const PointChunks& points, const AxisScale& bottom, const AxisScale& left,
                         const QRect& plot) {
    const auto [first, last] = VisiblePoints(points, bottom);
    const std::size_t byCount = (last - first) / kPointsPerStretch + 1;
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    return ReduceCurveInStretches(points, bottom, left, plot,
                                  std::min({byCount, threads, kMostStretches}));
}
