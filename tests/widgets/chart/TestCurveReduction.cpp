/*
 * Tests ReduceCurve and PaintMarkers without widgets. Points become PointChunks, and Reduce maps
 * them through two AxisScales onto a 101 by 101 pixel plot, where value v lands at x = v and y =
 * 100 - v. The resulting ReducedCurve is compared exactly: its Lines hold polylines broken at
 * points without colour and clipped near the plot, and its Markers hold distinct pixels. Marker
 * tests paint into QImages and read pixels back, telling black outline from series-colour fill.
 */
#include "CurveReduction.h"
#include "MarkerRaster.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// hasColor defaults to true, so a plain {x, y} is a coloured point.
struct Pt {
    double x;
    double y;
    bool hasColor = true;
};

PointChunks Chunks(const std::vector<Pt>& points) {
    PointChunks chunks;
    for (const Pt& p : points)
        chunks.PushBack(p.x, p.y, p.hasColor);
    return chunks;
}

// Plot from (0, 0) to (100, 100); values 0..100 map one to one, Y upwards.
const QRect kPlot(QPoint(0, 0), QPoint(100, 100));

// The Y scale maps the range's minimum to the plot's bottom row and its maximum to the top, so Y
// grows upwards: value 10 becomes pixel row 90.
ReducedCurve Reduce(const std::vector<Pt>& points, AxisRange xs = {0, 100},
                    AxisRange ys = {0, 100}) {
    return ReduceCurve(Chunks(points), AxisScale(xs, kPlot.left(), kPlot.right()),
                       AxisScale(ys, kPlot.bottom(), kPlot.top()), kPlot);
}

// QPolygon::contains checks the list of vertices, so this tells whether any piece has the pixel as
// a vertex, not whether a segment passes through it.
bool LinesTouch(const ReducedCurve& curve, QPoint pixel) {
    return std::ranges::any_of(curve.Lines,
                               [&](const QPolygon& piece) { return piece.contains(pixel); });
}

} // namespace

class TestCurveReduction : public QObject {
    Q_OBJECT

private slots:
    void aPointWithoutColourBreaksTheLine();
    void aLonePointGetsAMarkerAndNoLine();
    void denseColumnsKeepTheirExtremes();
    void markersAreDistinctPixels();
    void zoomKeepsTheSegmentsCrossingTheEdges();
    void farValuesAreClippedNotWrapped();
    void aPointBeyondTheDoublesPixelsStillDrawsItsSegment();
    void spritesHaveTheMarkerShapes_data();
    void spritesHaveTheMarkerShapes();
    void markersAreCutToTheClip();
    void markersStayInsideAPictureShorterThanThey_data();
    void markersStayInsideAPictureShorterThanThey();
};

void TestCurveReduction::aPointWithoutColourBreaksTheLine() {
    // The uncoloured point (30, 0) would be pixel (30, 100). It splits the curve into two
    // two-point lines and gets no marker.
    const ReducedCurve curve = Reduce({{10, 10}, {20, 20}, {30, 0, false}, {40, 40}, {50, 50}});
    QCOMPARE(curve.Lines.size(), std::size_t{2});
    QCOMPARE(curve.Lines[0], QPolygon({QPoint(10, 90), QPoint(20, 80)}));
    QCOMPARE(curve.Lines[1], QPolygon({QPoint(40, 60), QPoint(50, 50)}));
    QCOMPARE(curve.Markers, (std::vector<QPoint>{{10, 90}, {20, 80}, {40, 60}, {50, 50}}));
    QVERIFY(!LinesTouch(curve, QPoint(30, 100)));
}

void TestCurveReduction::aLonePointGetsAMarkerAndNoLine() {
    // A line needs two coloured neighbours, so a coloured point between two uncoloured ones gives
    // a marker only; a lone uncoloured point gives nothing.
    const ReducedCurve alone = Reduce({{10, 0, false}, {20, 20}, {30, 0, false}});
    QVERIFY(alone.Lines.empty());
    QCOMPARE(alone.Markers, (std::vector<QPoint>{{20, 80}}));
    QVERIFY(Reduce({{20, 0, false}}).Markers.empty());
}

void TestCurveReduction::denseColumnsKeepTheirExtremes() {
    // 1000 points within the columns 10 and 11: a zigzag between 5 and 95.
    std::vector<Pt> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({10.0 + i / 1000.0, i % 2 == 0 ? 5.0 + i % 90 : 95.0 - (i - 1) % 90});
    const ReducedCurve curve = Reduce(points);
    QCOMPARE(curve.Lines.size(), std::size_t{1});
    const QPolygon& line = curve.Lines.front();
    // At most four vertices per column (first, lowest, highest and last point) across two columns
    // gives eight.
    QVERIFY2(line.size() <= 8, qPrintable(QString::number(line.size())));
    const auto [low, high] = std::ranges::minmax(line, {}, &QPoint::y);
    QCOMPARE(high.y(), 100 - 5);
    QCOMPARE(low.y(), 100 - 95);
    QCOMPARE(line.front(), QPoint(10, 95));
}

void TestCurveReduction::markersAreDistinctPixels() {
    // (10, 10), (10.2, 10.1) and (10.4, 10) all round to pixel (10, 90) and share one marker.
    // Markers appear in order of first arrival.
    const ReducedCurve curve = Reduce({{10, 10}, {10.2, 10.1}, {10.3, 50}, {10.4, 10}, {11, 10}});
    QCOMPARE(curve.Markers, (std::vector<QPoint>{{10, 90}, {10, 50}, {11, 90}}));
}

void TestCurveReduction::zoomKeepsTheSegmentsCrossingTheEdges() {
    // Zoomed to X 40..60: the points at 0 and 100 are the neighbours, 200 is not needed.
    const ReducedCurve curve = Reduce({{0, 50}, {100, 50}, {200, 0}}, {40, 60}, {0, 100});
    QCOMPARE(curve.Lines.size(), std::size_t{1});
    // X 40..60 over 100 pixels is 5 pixels per unit, so the points at 0 and 100 fall at -200 and
    // 300. The line is cut to one pixel outside the plot on each side, and neither point gets a
    // marker.
    QCOMPARE(curve.Lines[0], QPolygon({QPoint(-1, 50), QPoint(101, 50)}));
    QVERIFY(curve.Markers.empty());
}

void TestCurveReduction::farValuesAreClippedNotWrapped() {
    // Zoomed into 0..1e-10 on Y: the points lie some 1e12 pixels away.
    const ReducedCurve curve = Reduce({{0, 100}, {50, -100}, {100, 100}}, {0, 100}, {0, 1e-10});
    QCOMPARE(curve.Lines.size(), std::size_t{2});
    for (const QPolygon& piece : curve.Lines)
        for (const QPoint& vertex : piece)
            QVERIFY(kPlot.adjusted(-1, -1, 1, 1).contains(vertex));
    QVERIFY(curve.Markers.empty());
}

// Zoomed into 0..1e-10 on Y, a point at 1e300 lies 1e312 pixels up, beyond
// the doubles: the segment to it still runs straight up out of the area.
void TestCurveReduction::aPointBeyondTheDoublesPixelsStillDrawsItsSegment() {
    const ReducedCurve curve = Reduce({{50, 5e-11}, {50, 1e300}}, {0, 100}, {0, 1e-10});
    QCOMPARE(curve.Lines.size(), std::size_t{1});
    // 5e-11 is mid-range, giving row 50; the far end is cut to row -1 in the same column.
    QCOMPARE(curve.Lines.front(), QPolygon({QPoint(50, 50), QPoint(50, -1)}));
}

void TestCurveReduction::spritesHaveTheMarkerShapes_data() {
    QTest::addColumn<TPointerStyle>("style");
    QTest::addColumn<QStringList>("rows");
    // Rows read top to bottom around the centre: 'o' is black outline, 'f' the series colour and
    // '.' untouched. The star has no outline.
    QTest::newRow("square") << TPointerStyle::psRectangle
                            << QStringList{"ooooo", "offfo", "offfo", "offfo", "ooooo"};
    QTest::newRow("diamond") << TPointerStyle::psDiamond
                             << QStringList{"..o..", ".ofo.", "offfo", ".ofo.", "..o.."};
    QTest::newRow("star") << TPointerStyle::psStar
                          << QStringList{"f.f.f", ".fff.", "fffff", ".fff.", "f.f.f"};
}

void TestCurveReduction::spritesHaveTheMarkerShapes() {
    QFETCH(TPointerStyle, style);
    QFETCH(QStringList, rows);
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A marker centred at (4, 4) in a 9 by 9 image; the loops read the 5 by 5 square around it.
    PaintMarkers(image, image.rect(), {QPoint(4, 4)}, style, QColor(0, 128, 255));
    QStringList drawn;
    for (int y = 2; y <= 6; ++y) {
        QString row;
        for (int x = 2; x <= 6; ++x) {
            const QRgb rgb = image.pixel(x, y);
            row += rgb == qRgb(0, 0, 0) ? 'o' : rgb == qRgb(0, 128, 255) ? 'f' : '.';
        }
        drawn << row;
    }
    QCOMPARE(drawn, rows);
}

void TestCurveReduction::markersAreCutToTheClip() {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The marker's centre sits on the clip's top-left corner. Pixels left of and above the clip
    // stay white, the centre is fill and (5, 5) is the outline, two pixels down and right.
    PaintMarkers(image, QRect(QPoint(3, 3), QPoint(9, 9)), {QPoint(3, 3)},
                 TPointerStyle::psRectangle, Qt::red);
    QCOMPARE(image.pixel(2, 3), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(3, 2), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(5, 5), qRgb(0, 0, 0));
}

void TestCurveReduction::markersStayInsideAPictureShorterThanThey_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 high") << QSize(12, 1);
    QTest::newRow("3 high") << QSize(12, 3);
    QTest::newRow("4 high") << QSize(12, 4);
    QTest::newRow("3 wide") << QSize(3, 12);
    QTest::newRow("1 x 1") << QSize(1, 1);
}

// The picture is a window into a larger buffer, so a marker pixel written
// outside it lands in the rows around it instead of going unnoticed.
void TestCurveReduction::markersStayInsideAPictureShorterThanThey() {
    QFETCH(QSize, size);
    // Centres reach 3 pixels beyond the picture, their markers 2 more.
    constexpr int guardRows = 6;
    const QRgb white = qRgb(255, 255, 255);
    // The buffer holds guardRows white rows above and below the picture. The QImage views the
    // middle rows with a stride of one QRgb per pixel, so writes above or below the picture land
    // in guard rows where the checks see them.
    std::vector<QRgb> buffer(
        static_cast<std::size_t>(size.width() * (size.height() + 2 * guardRows)), white);
    QImage image(reinterpret_cast<uchar*>(buffer.data() + guardRows * size.width()), size.width(),
                 size.height(), size.width() * static_cast<int>(sizeof(QRgb)),
                 QImage::Format_RGB32);
    std::vector<QPoint> centres;
    // Centres run from 3 pixels before to 3 pixels past each edge, so every picture pixel lies
    // under some marker and none may stay white.
    for (int y = -3; y < size.height() + 3; ++y)
        for (int x = -3; x < size.width() + 3; ++x)
            centres.emplace_back(x, y);
    PaintMarkers(image, image.rect(), centres, TPointerStyle::psRectangle, Qt::red);
    const auto inside = buffer.begin() + guardRows * size.width();
    QVERIFY(std::all_of(buffer.begin(), inside, [&](QRgb rgb) { return rgb == white; }));
    QVERIFY(std::all_of(inside + size.width() * size.height(), buffer.end(),
                        [&](QRgb rgb) { return rgb == white; }));
    QVERIFY(std::none_of(inside, inside + size.width() * size.height(),
                         [&](QRgb rgb) { return rgb == white; }));
}

// Only QImages are painted, so no QApplication is created.
QTEST_APPLESS_MAIN(TestCurveReduction)
#include "TestCurveReduction.moc"
