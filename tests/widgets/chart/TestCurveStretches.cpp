#include "CurveReduction.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

// Plot from (0, 0) to (99, 99).
const QRect kPlot(QPoint(0, 0), QPoint(99, 99));

// A random curve in ascending X: ties in X, runs broken by points without
// colour, and values spread as `spread` says. X and Y are multiples of a
// quarter and a half, so that on a scale of a power of two values per pixel
// points tie in Y and fall on half pixels.
struct RandomCurve {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<bool> hasColor;
};

enum class TSpread { Inside, Wild };

RandomCurve MakeCurve(std::mt19937_64& random, std::size_t count, TSpread spread) {
    RandomCurve curve;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double x = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double draw = unit(random);
        if (draw > 0.2) // else a tie with the point before
            x += std::floor(unit(random) * 4.0) * 0.25;
        double y = 10.0 + 0.5 * std::floor(160.0 * unit(random));
        if (spread == TSpread::Wild) {
            static constexpr std::array<double, 6> far = {
                1e300, -1e300, 1e15, -1e20, 1e-300, std::numeric_limits<double>::max()};
            if (draw < 0.03)
                y = far[static_cast<std::size_t>(unit(random) * far.size()) % far.size()];
            else if (draw < 0.06)
                y = std::numeric_limits<double>::infinity();
        }
        curve.xs.push_back(x);
        curve.ys.push_back(y);
        curve.hasColor.push_back(draw < 0.97 || draw > 0.985);
    }
    return curve;
}

PointChunks Chunks(const RandomCurve& curve) {
    PointChunks chunks;
    for (std::size_t i = 0; i < curve.xs.size(); ++i)
        chunks.PushBack(curve.xs[i], curve.ys[i], curve.hasColor[i]);
    return chunks;
}

struct View {
    AxisRange xs;
    AxisRange ys;
};

ReducedCurve Reduce(const PointChunks& points, const View& view, std::size_t stretches) {
    return ReduceCurveInStretches(points, AxisScale(view.xs, kPlot.left(), kPlot.right()),
                                  AxisScale(view.ys, kPlot.bottom(), kPlot.top()), kPlot,
                                  stretches);
}

QPoint Rounded(double x, double y) {
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

// The reduction point by point, for a curve whose points all lie inside the
// plotting area, where no segment is cut: each run of points without a break
// gives one line of the first, lowest, highest and last point of each column
// in the order of the points, and each distinct pixel a marker.
ReducedCurve ReduceInsidePointByPoint(const RandomCurve& curve, const View& view) {
    const AxisScale bottom(view.xs, kPlot.left(), kPlot.right());
    const AxisScale left(view.ys, kPlot.bottom(), kPlot.top());
    ReducedCurve reduced;
    QPolygon run;
    const auto endRun = [&] {
        if (run.size() >= 2)
            reduced.Lines.push_back(run);
        run.clear();
    };
    std::map<int, std::vector<QPoint>> markersByColumn;
    std::size_t i = 0;
    while (i < curve.xs.size()) {
        if (!curve.hasColor[i]) {
            endRun();
            ++i;
            continue;
        }
        const double column = std::nearbyint(bottom.ToPixelF(curve.xs[i]));
        std::vector<std::size_t> group;
        for (; i < curve.xs.size() && curve.hasColor[i] &&
               std::nearbyint(bottom.ToPixelF(curve.xs[i])) == column;
             ++i)
            group.push_back(i);
        const auto pixelY = [&](std::size_t k) { return left.ToPixelF(curve.ys[k]); };
        std::vector<std::size_t> kept = {
            group.front(), *std::ranges::min_element(group, {}, pixelY),
            *std::ranges::max_element(group, {}, pixelY), group.back()};
        std::ranges::sort(kept);
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        for (const std::size_t k : kept)
            run << Rounded(bottom.ToPixelF(curve.xs[k]), pixelY(k));
        for (const std::size_t k : group) {
            std::vector<QPoint>& pixels = markersByColumn[static_cast<int>(column)];
            const QPoint pixel = Rounded(bottom.ToPixelF(curve.xs[k]), pixelY(k));
            if (std::ranges::find(pixels, pixel) == pixels.end())
                pixels.push_back(pixel);
        }
    }
    endRun();
    for (const auto& [column, pixels] : markersByColumn)
        reduced.Markers.insert(reduced.Markers.end(), pixels.begin(), pixels.end());
    return reduced;
}

} // namespace

class TestCurveStretches : public QObject {
    Q_OBJECT

private slots:
    void stretchesJoinIntoOnePass_data();
    void stretchesJoinIntoOnePass();
    void insideCurvesReduceAsPointByPoint_data();
    void insideCurvesReduceAsPointByPoint();
};

void TestCurveStretches::stretchesJoinIntoOnePass_data() {
    QTest::addColumn<int>("spread");
    QTest::addColumn<double>("xFrom");
    QTest::addColumn<double>("xTo");
    QTest::addColumn<double>("yFrom");
    QTest::addColumn<double>("yTo");
    QTest::newRow("whole") << int(TSpread::Inside) << 0.0 << 1000.0 << 0.0 << 99.0;
    QTest::newRow("zoomed in") << int(TSpread::Inside) << 30.0 << 40.0 << 40.0 << 60.0;
    QTest::newRow("far values, whole") << int(TSpread::Wild) << 0.0 << 100.0 << 0.0 << 100.0;
    QTest::newRow("far values, deep zoom") << int(TSpread::Wild) << 50.0 << 50.5 << 0.0 << 1e-10;
    QTest::newRow("zero range") << int(TSpread::Wild) << 40.0 << 40.0 << 50.0 << 50.0;
    QTest::newRow("widest range") << int(TSpread::Wild) << -1e308 << 1e308 << -1e308 << 1e308;
}

// Cut into stretches at any place, reduced apart and joined, a curve gives
// the same lines and markers, in the same order, as in one pass.
void TestCurveStretches::stretchesJoinIntoOnePass() {
    QFETCH(int, spread);
    QFETCH(double, xFrom);
    QFETCH(double, xTo);
    QFETCH(double, yFrom);
    QFETCH(double, yTo);
    std::mt19937_64 random(20261214);
    for (int round = 0; round < 40; ++round) {
        const RandomCurve curve = MakeCurve(random, 500 + 50 * round, TSpread(spread));
        const PointChunks points = Chunks(curve);
        const View view{{xFrom, xTo}, {yFrom, yTo}};
        const ReducedCurve whole = Reduce(points, view, 1);
        for (const std::size_t stretches : {2, 3, 7, 64}) {
            const ReducedCurve joined = Reduce(points, view, stretches);
            QCOMPARE(joined.Lines, whole.Lines);
            QCOMPARE(joined.Markers, whole.Markers);
        }
    }
}

void TestCurveStretches::insideCurvesReduceAsPointByPoint_data() {
    QTest::addColumn<int>("stretches");
    QTest::newRow("one pass") << 1;
    QTest::newRow("stretches") << 5;
}

void TestCurveStretches::insideCurvesReduceAsPointByPoint() {
    QFETCH(int, stretches);
    std::mt19937_64 random(7);
    for (int round = 0; round < 40; ++round) {
        const RandomCurve curve = MakeCurve(random, 200 + 40 * round, TSpread::Inside);
        // Pixels 0..99 show X 0..99 times a power of two and Y 0..99 one to one.
        const View view{{0.0, 99.0 * std::exp2(std::ceil(std::log2(curve.xs.back() / 99.0)))},
                        {0.0, 99.0}};
        const ReducedCurve reduced = Reduce(Chunks(curve), view, std::size_t(stretches));
        const ReducedCurve expected = ReduceInsidePointByPoint(curve, view);
        QCOMPARE(reduced.Lines, expected.Lines);
        QCOMPARE(reduced.Markers, expected.Markers);
    }
}

QTEST_APPLESS_MAIN(TestCurveStretches)
#include "TestCurveStretches.moc"
