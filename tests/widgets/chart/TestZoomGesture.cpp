/*
 * Tests the chart's zoom gesture helpers: `DecideZoom`, `PressStartsDrag`, `AxisScale`,
 * `ZoomedRange` and `RangesUnderBand`. The data rows pin the exact pixel thresholds and the
 * mappings at the edges of the double range. `DecideZoom` picks zoom, unzoom or nothing from the
 * press and release points. `PressStartsDrag` decides whether a press may begin a band.
 * `AxisScale` maps values to pixels and back, and `RangesUnderBand` uses two scales to turn a
 * dragged band into the value ranges it covers.
 */
#include "AxisScale.h"
#include "ZoomGesture.h"

#include <QtTest>

#include <cfloat>

// Lets `ZoomAction` be a column type for `QTest::addColumn` and `QFETCH`.
Q_DECLARE_METATYPE(ZoomAction)

class TestZoomGesture : public QObject {
    Q_OBJECT

private slots:
    void decideZoom_data();
    void decideZoom();
    void pressStartsDrag_data();
    void pressStartsDrag();
    void scaleMapsBothWays();
    void zeroRangeSitsInTheMiddle();
    void scaleMapsEveryFiniteRange_data();
    void scaleMapsEveryFiniteRange();
    void valuesUnderABandBeyondTheDoublesStayFinite();
    void zoomedRangeIsOrderedAndNeverNarrowerThan1e10_data();
    void zoomedRangeIsOrderedAndNeverNarrowerThan1e10();
    void bandSelectsTheValuesUnderItsEdges();
};

void TestZoomGesture::decideZoom_data() {
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<ZoomAction>("action");
    // Pressed at (100, 100).
    QTest::newRow("16 both ways") << QPoint(116, 116) << ZoomAction::None;
    QTest::newRow("17 right, 16 down") << QPoint(117, 116) << ZoomAction::None;
    QTest::newRow("16 right, 17 down") << QPoint(116, 117) << ZoomAction::None;
    QTest::newRow("17 right and down") << QPoint(117, 117) << ZoomAction::Zoom;
    // Moving 17 pixels up and left, or any other direction past the threshold, unzooms, while 16
    // pixels up and left does nothing.
    QTest::newRow("up and left") << QPoint(83, 83) << ZoomAction::Unzoom;
    QTest::newRow("right and up") << QPoint(150, 50) << ZoomAction::Unzoom;
    QTest::newRow("left and down") << QPoint(50, 150) << ZoomAction::Unzoom;
    QTest::newRow("16 up and left") << QPoint(84, 84) << ZoomAction::None;
    QTest::newRow("no move") << QPoint(100, 100) << ZoomAction::None;
}

void TestZoomGesture::decideZoom() {
    QFETCH(QPoint, release);
    QFETCH(ZoomAction, action);
    QCOMPARE(DecideZoom(QPoint(100, 100), release), action);
}

void TestZoomGesture::pressStartsDrag_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("starts");
    // Plot from (50, 20) to (250, 180); the strip is 6 pixels wide.
    QTest::newRow("inside") << QPoint(100, 100) << true;
    QTest::newRow("top left corner") << QPoint(50, 20) << true;
    QTest::newRow("bottom right corner") << QPoint(250, 180) << true;
    QTest::newRow("bottom strip") << QPoint(100, 186) << true;
    QTest::newRow("below the bottom strip") << QPoint(100, 187) << false;
    QTest::newRow("left strip") << QPoint(44, 100) << true;
    QTest::newRow("left of the left strip") << QPoint(43, 100) << false;
    // The point (45, 185) lies below the plot and left of it at once, so it is in neither strip.
    QTest::newRow("corner between the strips") << QPoint(45, 185) << false;
    QTest::newRow("right margin") << QPoint(251, 100) << false;
    QTest::newRow("top margin") << QPoint(100, 19) << false;
}

void TestZoomGesture::pressStartsDrag() {
    QFETCH(QPoint, point);
    QFETCH(bool, starts);
    QCOMPARE(PressStartsDrag(point, QRect(QPoint(50, 20), QPoint(250, 180)), 6), starts);
}

void TestZoomGesture::scaleMapsBothWays() {
    // Values 0 to 10 span pixels 50 to 250, which is 20 pixels per unit, so 2.5 maps to 50 + 2.5 *
    // 20 = 100.
    const AxisScale horizontal({0.0, 10.0}, 50, 250);
    QCOMPARE(horizontal.ToPixel(0.0), 50);
    QCOMPARE(horizontal.ToPixel(10.0), 250);
    QCOMPARE(horizontal.ToPixel(2.5), 100);
    QCOMPARE(horizontal.ToValue(100), 2.5);
    // A reversed pixel range maps the minimum to the bottom pixel 180, and `Length` still reports
    // the positive 160.
    const AxisScale vertical({-1.0, 1.0}, 180, 20);
    QCOMPARE(vertical.ToPixel(-1.0), 180);
    QCOMPARE(vertical.ToPixel(1.0), 20);
    QCOMPARE(vertical.ToPixel(0.0), 100);
    QCOMPARE(vertical.ToValue(20), 1.0);
    QCOMPARE(vertical.Length(), 160);
    // A value far outside the range is clamped to `kPixelLimit` instead of overflowing the int.
    QCOMPARE(horizontal.ToPixel(1e300), static_cast<int>(AxisScale::kPixelLimit));
}

void TestZoomGesture::zeroRangeSitsInTheMiddle() {
    // With an empty value range, every value maps to the middle pixel, (180 + 20) / 2 = 100, and
    // every pixel maps back to the single value.
    const AxisScale empty({0.0, 0.0}, 180, 20);
    QCOMPARE(empty.ToPixel(0.0), 100);
    QCOMPARE(empty.ToPixel(123.0), 100);
    QCOMPARE(empty.ToValue(37), 0.0);
    const AxisScale single({5.0, 5.0}, 50, 250);
    QCOMPARE(single.ToPixel(5.0), 150);
    QCOMPARE(single.ToValue(60), 5.0);
}

// An axis from pixel 0 to 600: its two ends and the value halfway between them.
void TestZoomGesture::scaleMapsEveryFiniteRange_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("middle");
    // The span overflows.
    QTest::newRow("-1e308 to 1e308") << -1e308 << 1e308 << 0.0;
    QTest::newRow("the largest doubles") << -DBL_MAX << DBL_MAX << 0.0;
    // Pixels per value overflow.
    QTest::newRow("subnormal spread") << 0.0 << 1e-323 << 5e-324;
    QTest::newRow("just above the subnormals") << 0.0 << 2 * DBL_MIN << DBL_MIN;
    QTest::newRow("ordinary") << -3.0 << 5.0 << 1.0;
}

void TestZoomGesture::scaleMapsEveryFiniteRange() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, middle);
    const AxisScale scale({minimum, maximum}, 0, 600);
    QCOMPARE(scale.ToPixel(minimum), 0);
    QCOMPARE(scale.ToPixel(maximum), 600);
    QCOMPARE(scale.ToPixel(middle), 300);
    QCOMPARE(scale.ToPixelF(maximum), 600.0);
    QCOMPARE(scale.ToValue(0), minimum);
    QCOMPARE(scale.ToValue(600), maximum);
}

void TestZoomGesture::valuesUnderABandBeyondTheDoublesStayFinite() {
    // Pixels far outside the axis give values clamped to ±`DBL_MAX`, never infinities.
    const AxisScale scale({-1e308, 1e308}, 0, 600);
    QCOMPARE(scale.ToValue(-100000), -DBL_MAX);
    QCOMPARE(scale.ToValue(100000), DBL_MAX);
    QCOMPARE(scale.ToValue(300), 0.0);
    // Even when the range starts near the top of the doubles, extrapolating past its end stops at
    // `DBL_MAX`.
    const AxisScale high({1e308, 1.5e308}, 0, 600);
    QCOMPARE(high.ToValue(100000), DBL_MAX);
}

void TestZoomGesture::zoomedRangeIsOrderedAndNeverNarrowerThan1e10_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("in order") << 1.0 << 2.0 << 1.0 << 2.0;
    // The two values may come in either order; the smaller becomes the minimum.
    QTest::newRow("reversed") << 2.0 << 1.0 << 1.0 << 2.0;
    // A range narrower than 1e-10 keeps its minimum and is widened to minimum + 1e-10, so 0 and 0
    // give 0 to 1e-10.
    QTest::newRow("empty chart") << 0.0 << 0.0 << 0.0 << 1e-10;
    QTest::newRow("too narrow") << 5.0 << 5.00000000001 << 5.0 << 5.0 + 1e-10;
}

void TestZoomGesture::zoomedRangeIsOrderedAndNeverNarrowerThan1e10() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    const AxisRange range = ZoomedRange(a, b);
    QCOMPARE(range.Minimum, minimum);
    QCOMPARE(range.Maximum, maximum);
}

void TestZoomGesture::bandSelectsTheValuesUnderItsEdges() {
    // Both scales run one value per pixel: x 70 to 150 gives 20 to 100, and on the reversed
    // vertical axis y 140 to 60 gives 40 to 120.
    const AxisScale bottom({0.0, 200.0}, 50, 250);
    const AxisScale left({0.0, 160.0}, 180, 20);
    // Dragged from the lower right to the upper left: the corners are put in order.
    const ZoomRanges ranges = RangesUnderBand(QPoint(150, 60), QPoint(70, 140), bottom, left);
    QCOMPARE(ranges.Bottom, (AxisRange{20.0, 100.0}));
    QCOMPARE(ranges.Left, (AxisRange{40.0, 120.0}));
}

// The test builds no widgets, so it runs without an application object.
QTEST_APPLESS_MAIN(TestZoomGesture)
#include "TestZoomGesture.moc"
