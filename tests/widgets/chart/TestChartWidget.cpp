/*
 * Exercises the chart widget end to end. Each test builds a ShownChart, which binds a chart to its
 * own ChartTestTable, shows it at a fixed page size and loads rows through that table. Assertions
 * then read the chart's Layout (plot rectangle, axis scales, label texts), its ranges and zoom
 * state, and pixels of a grab of the widget. QTest mouse drags drive the zoom band, whose outcome
 * depends on the drag's distance and direction. init fixes the default locale before every test,
 * so label texts compare as literal strings.
 */
#include "ChartTestTable.h"
#include "ZoomGesture.h"

#include <QtTest>

#include <QApplication>
#include <QWheelEvent>

#include <cfloat>
#include <memory>

namespace {

const QSize kPageSize(623, 379);
// Series colour passed to BoundChart; pixel checks look for exactly this colour to find markers
// and segments.
const QColor kAzure(0, 128, 255);

// One chart on screen, bound to its own table.
struct ShownChart {
    // The member t is declared before chart, so the table exists when the initializer hands
    // t.mtData to BoundChart; swapping the two declarations would bind the chart to an
    // unconstructed table.
    explicit ShownChart(const std::string& yField, double increment = 0.0,
                        TPointerStyle style = TPointerStyle::psRectangle)
        : chart(BoundChart(t.mtData, yField, increment, kAzure, style)) {
        chart->Loaded();
        chart->resize(kPageSize);
        chart->show();
    }
    // Closing and reopening the table drops the rows of any earlier Load, so each call replaces
    // the data rather than adding to it; aZoomLastsThroughLoads depends on this when UndoZoom
    // shows only the second set.
    void Load(const std::vector<std::vector<double>>& lines) {
        t.mtData.Close();
        t.mtData.Open();
        for (const auto& line : lines)
            t.PostLine(line);
    }

    ChartTestTable t;
    std::unique_ptr<TDBChart> chart;
};

// Builds a nine-field row with the height at index 2 and r at 3 and 5. With "R" as the Y field the
// chart plots r against height: Line(1234.5678, 7) shows as bottom label "1,234.568" and left
// label "7".
std::vector<double> Line(double height, double r) {
    return {0, 0, height, r, 0, r, 0, 0, 0};
}

// Moves to the midpoint before the end point, so the widget sees at least one intermediate move;
// from (100, 50) to (300, 200) it passes through (200, 125).
void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

// The centre of the plotting rectangle, which differs from the widget's centre because of the axis
// margins.
QPoint PlotCentre(const TDBChart& chart) {
    return chart.Layout().Plot.center();
}

// Whether a pixel of `colour` lies anywhere in the columns from `left` to
// `right` of the plotting area: a line drawn across them shows, wherever it runs.
bool ColourInColumns(const QImage& image, const QRect& plot, int left, int right, QColor colour) {
    // Both end columns are included, and every row from the plot's top to its bottom is scanned;
    // the scan returns at the first matching pixel.
    for (int x = left; x <= right; ++x)
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Every label of both axes reads as a number (no NAN, no INF).
bool LabelsReadAsNumbers(const ChartLayout& layout) {
    // Both lists must be non-empty. The check looks for an uppercase 'N', which both "NAN" and
    // "INF" contain, while digits, signs, separators and an exponent letter do not.
    const QStringList texts = layout.Bottom.Texts + layout.Left.Texts;
    return !layout.Bottom.Texts.isEmpty() && !layout.Left.Texts.isEmpty() &&
           std::none_of(texts.begin(), texts.end(),
                        [](const QString& text) { return text.contains(QLatin1Char('N')); });
}

} // namespace

class TestChartWidget : public QObject {
    Q_OBJECT

private slots:
    void init();
    void labelsFollowTheIncrement();
    void anEmptyChartShowsOneZeroPerAxis();
    void oneRowSitsInTheMiddle();
    void drawsMarkersLinesAndGapsButNoLegendOrTitle();
    void valuesAtTheLimitsDrawAReadableChart_data();
    void valuesAtTheLimitsDrawAReadableChart();
    void anAxisShorterThanALabelGetsOneLabel();
    void dragDecidesByDistanceAndDirection_data();
    void dragDecidesByDistanceAndDirection();
    void twoZoomsThenOneUnzoomShowAllData();
    void aZoomLastsThroughLoads();
    void aZoomOnAnEmptyChartFixesATinyRange();
    void theDragHoldsTheMouseAndLeavesNoTrace();
    void losingTheMouseDropsTheDrag();
    void otherInputDoesNothing();
};

void TestChartWidget::init() {
    // With US English as the default, labels use a comma as group separator and a point as decimal
    // mark, as in "1,234.568", whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// With an increment of 0.1 the SWR chart labels each tenth from 3 down to 1, which is 21 labels
// with the top one first. The R chart, whose increment defaults to 0, labels only whole values.
void TestChartWidget::labelsFollowTheIncrement() {
    ShownChart swr("SWR", 0.1);
    ShownChart r("R");
    const std::vector<std::vector<double>> lines{Line(1, 1), Line(2, 3), Line(3, 2)};
    swr.Load(lines);
    r.Load(lines);
    QStringList tenths;
    // QString::number drops a trailing ".0", so the list runs "3", "2.9", … "1.1", "1".
    for (int tenth = 30; tenth >= 10; --tenth)
        tenths << QString::number(tenth / 10.0);
    QCOMPARE(swr.chart->Layout().Left.Texts, tenths);
    QCOMPARE(r.chart->Layout().Left.Texts, (QStringList{"3", "2", "1"}));
}

// With no rows both ranges equal a default AxisRange, and each axis shows a single "0" placed at
// the plot's midpoint, computed with integer division.
void TestChartWidget::anEmptyChartShowsOneZeroPerAxis() {
    ShownChart shown("R");
    const TDBChart& chart = *shown.chart;
    QCOMPARE(chart.BottomRange(), AxisRange{});
    QCOMPARE(chart.LeftRange(), AxisRange{});
    const ChartLayout layout = chart.Layout();
    QCOMPARE(layout.Bottom.Texts, QStringList{"0"});
    QCOMPARE(layout.Left.Texts, QStringList{"0"});
    QCOMPARE(layout.Bottom.Scale.ToPixel(0.0), (layout.Plot.left() + layout.Plot.right()) / 2);
    QCOMPARE(layout.Left.Scale.ToPixel(0.0), (layout.Plot.top() + layout.Plot.bottom()) / 2);
}

// A single row gives each axis a zero-width range. Each axis still gets exactly one label, the
// height rounded to three decimals, and the marker's fill sits at the plot centre.
void TestChartWidget::oneRowSitsInTheMiddle() {
    ShownChart shown("R");
    shown.Load({Line(1234.5678, 7)});
    const ChartLayout layout = shown.chart->Layout();
    QCOMPARE(layout.Bottom.Texts, QStringList{"1,234.568"});
    QCOMPARE(layout.Left.Texts, QStringList{"7"});
    const QImage image = shown.chart->grab().toImage();
    QCOMPARE(QColor(image.pixel(layout.Plot.center())), kAzure);
}

void TestChartWidget::drawsMarkersLinesAndGapsButNoLegendOrTitle() {
    ShownChart shown("R");
    // The third line stops after its height: a point without colour at (3, 0).
    shown.Load({Line(1, 10), Line(2, 20), {0, 0, 3}, Line(4, 40), Line(5, 30)});
    const ChartLayout layout = shown.chart->Layout();
    const QImage image = shown.chart->grab().toImage();
    const auto pixelOf = [&](double x, double y) {
        return QPoint(layout.Bottom.Scale.ToPixel(x), layout.Left.Scale.ToPixel(y));
    };
    const auto colourAt = [&](QPoint p) { return QColor(image.pixel(p)); };

    const QPoint second = pixelOf(2, 20);
    QCOMPARE(colourAt(second), kAzure);                            // inside of the square
    // Two pixels left of the centre is already the black outline, so the square's fill reaches one
    // pixel from its centre.
    QCOMPARE(colourAt(second + QPoint(-2, 0)), QColor(Qt::black)); // its outline
    QCOMPARE(colourAt(pixelOf(4, 40)), kAzure);
    QCOMPARE(colourAt((pixelOf(1, 10) + second) / 2), kAzure); // the segment between two values
    // The gap: between the markers of the second and the fourth point, no
    // marker for the third and no line anywhere across.
    constexpr int reach = 2;
    // The scan starts one pixel past the right edge of the second marker and ends one pixel before
    // the left edge of the fourth, so no marker pixel is included; any azure found there would be
    // a line or a third marker.
    QVERIFY(!ColourInColumns(image, layout.Plot, second.x() + reach + 1,
                             pixelOf(4, 40).x() - reach - 1, kAzure));

    // Nothing right of the plotting area (no legend) and nothing above it (no title).
    const QColor background = shown.chart->palette().color(QPalette::Button);
    // Every pixel right of the plot and above its bottom row must have the Button palette colour.
    for (int y = 0; y < layout.Plot.bottom(); ++y)
        for (int x = layout.Plot.right() + 1; x < image.width(); ++x)
            QCOMPARE(colourAt(QPoint(x, y)), background);
    // A strip one font height tall just above the plot is not checked, so text reaching up from
    // the plot's top edge does not count as a title.
    for (int y = 0; y < layout.Plot.top() - QFontMetrics(QFont()).height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(colourAt(QPoint(x, y)), background);
}

void TestChartWidget::valuesAtTheLimitsDrawAReadableChart_data() {
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    // 1e308 minus -1e308 is 2e308, above DBL_MAX (about 1.8e308), so the width of this range
    // overflows to infinity. The subnormal rows use the smallest positive double and twice it.
    QTest::newRow("R from -1e308 to 1e308") << 1.0 << -1e308 << 2.0 << 1e308;
    QTest::newRow("the largest doubles") << 1.0 << -DBL_MAX << 2.0 << DBL_MAX;
    QTest::newRow("height 1e300") << 0.0 << 1.0 << 1e300 << 2.0;
    QTest::newRow("heights -1e308 and 1e308") << -1e308 << 1.0 << 1e308 << 2.0;
    QTest::newRow("subnormal heights") << 4.9e-324 << 1.0 << 1e-323 << 2.0;
    QTest::newRow("subnormal R") << 1.0 << 4.9e-324 << 2.0 << 1e-323;
}

// Two points at the lower left and upper right corners of the plotting area,
// whatever their values; labels that read as numbers, also after a zoom.
void TestChartWidget::valuesAtTheLimitsDrawAReadableChart() {
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    ShownChart shown("R");
    shown.Load({Line(x0, y0), Line(x1, y1)});
    const ChartLayout layout = shown.chart->Layout();
    QVERIFY(LabelsReadAsNumbers(layout));
    const QImage image = shown.chart->grab().toImage();
    const QPoint first(layout.Bottom.Scale.ToPixel(x0), layout.Left.Scale.ToPixel(y0));
    const QPoint last(layout.Bottom.Scale.ToPixel(x1), layout.Left.Scale.ToPixel(y1));
    // Both points sit exactly on the plot's corners, so the unzoomed range fits the data with no
    // margin even at these extremes.
    QCOMPARE(first, layout.Plot.bottomLeft());
    QCOMPARE(last, layout.Plot.topRight());
    QCOMPARE(QColor(image.pixel(first)), kAzure);
    QCOMPARE(QColor(image.pixel(last)), kAzure);

    const QPoint centre = layout.Plot.center();
    // An 80 by 80 band is well past the 16-pixel threshold seen in
    // dragDecidesByDistanceAndDirection, so it zooms.
    Drag(shown.chart.get(), centre - QPoint(40, 40), centre + QPoint(40, 40));
    QVERIFY(shown.chart->Zoomed());
    QVERIFY(LabelsReadAsNumbers(shown.chart->Layout()));
    // The zoomed chart is only painted here; the test passes as long as painting completes.
    shown.chart->grab();
}

// The left axis of a chart 40 pixels high has no room for a label: it gets
// the first label only, not a pile of them a 1e-12 step apart.
void TestChartWidget::anAxisShorterThanALabelGetsOneLabel() {
    ShownChart shown("R");
    shown.Load({Line(1, 1), Line(2, 3), Line(3, 2)});
    // Only the height changes, so the bottom axis keeps all three labels while the left axis is
    // reduced to one.
    shown.chart->resize(kPageSize.width(), 40);
    const ChartLayout layout = shown.chart->Layout();
    QCOMPARE(layout.Left.Texts, QStringList{"3"});
    QCOMPARE(layout.Bottom.Texts, (QStringList{"3", "2", "1"}));
    shown.chart->grab();
}

// A drag zooms in only when it moves more than 16 pixels both right and down. Any drag up or left
// never zooms and, on a zoomed chart, undoes the zoom once both offsets exceed 16; 16 up and left
// leaves the zoom in place.
void TestChartWidget::dragDecidesByDistanceAndDirection_data() {
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<bool>("zoomedBefore");
    QTest::addColumn<bool>("zoomedAfter");
    QTest::newRow("16 both ways") << QPoint(16, 16) << false << false;
    QTest::newRow("17 right, 16 down") << QPoint(17, 16) << false << false;
    QTest::newRow("17 right and down") << QPoint(17, 17) << false << true;
    QTest::newRow("up and left, unzoomed") << QPoint(-40, -40) << false << false;
    QTest::newRow("up and left, zoomed") << QPoint(-40, -40) << true << false;
    QTest::newRow("right and up, zoomed") << QPoint(40, -40) << true << false;
    QTest::newRow("16 up and left, zoomed") << QPoint(-16, -16) << true << true;
}

void TestChartWidget::dragDecidesByDistanceAndDirection() {
    QFETCH(QPoint, move);
    QFETCH(bool, zoomedBefore);
    QFETCH(bool, zoomedAfter);
    ShownChart shown("R");
    shown.Load({Line(0, 0), Line(100, 100)});
    TDBChart* chart = shown.chart.get();
    if (zoomedBefore)
        Drag(chart, QPoint(100, 50), QPoint(300, 200));
    QCOMPARE(chart->Zoomed(), zoomedBefore);
    const ChartLayout before = chart->Layout();
    const QPoint from = PlotCentre(*chart);
    Drag(chart, from, from + move);
    QCOMPARE(chart->Zoomed(), zoomedAfter);
    // A fresh zoom is compared with RangesUnderBand computed from the layout taken before the
    // drag, since the drag itself changes the scales.
    if (zoomedAfter && !zoomedBefore) {
        const ZoomRanges expected =
            RangesUnderBand(from, from + move, before.Bottom.Scale, before.Left.Scale);
        QCOMPARE(chart->BottomRange(), expected.Bottom);
        QCOMPARE(chart->LeftRange(), expected.Left);
    }
    // Whether or not a zoom happened earlier, an unzoomed chart shows the full data width 0..100.
    if (!zoomedAfter)
        QCOMPARE(chart->BottomRange(), (AxisRange{0, 100}));
}

void TestChartWidget::twoZoomsThenOneUnzoomShowAllData() {
    ShownChart shown("R");
    shown.Load({Line(0, 0), Line(100, 50)});
    TDBChart* chart = shown.chart.get();
    const QPoint centre = PlotCentre(*chart);
    // The first band is 200 by 160 pixels and the second 100 by 80 inside it, so the second zoom
    // narrows the range further.
    Drag(chart, centre - QPoint(100, 80), centre + QPoint(100, 80));
    const AxisRange first = chart->BottomRange();
    Drag(chart, centre - QPoint(50, 40), centre + QPoint(50, 40));
    QVERIFY(chart->BottomRange().Maximum - chart->BottomRange().Minimum <
            first.Maximum - first.Minimum);
    // One up-left drag of 30 pixels undoes both zooms at once, restoring the full data ranges.
    Drag(chart, centre, centre - QPoint(30, 30));
    QVERIFY(!chart->Zoomed());
    QCOMPARE(chart->BottomRange(), (AxisRange{0, 100}));
    QCOMPARE(chart->LeftRange(), (AxisRange{0, 50}));
}

void TestChartWidget::aZoomLastsThroughLoads() {
    ShownChart zoomed("R");
    ShownChart other("R");
    zoomed.Load({Line(0, 0), Line(100, 50)});
    const QPoint centre = PlotCentre(*zoomed.chart);
    Drag(zoomed.chart.get(), centre - QPoint(60, 60), centre + QPoint(60, 60));
    const AxisRange bottom = zoomed.chart->BottomRange();
    const AxisRange left = zoomed.chart->LeftRange();

    // The zoomed chart keeps its ranges through a new Load and a resize, while the unzoomed chart
    // follows the new data. UndoZoom afterwards shows only the newly loaded rows.
    zoomed.Load({Line(-500, -5), Line(500, 5)});
    other.Load({Line(-500, -5), Line(500, 5)});
    zoomed.chart->resize(kPageSize / 2);
    QCOMPARE(zoomed.chart->BottomRange(), bottom);
    QCOMPARE(zoomed.chart->LeftRange(), left);
    QCOMPARE(other.chart->BottomRange(), (AxisRange{-500, 500}));

    zoomed.chart->UndoZoom();
    QCOMPARE(zoomed.chart->BottomRange(), (AxisRange{-500, 500}));
    QCOMPARE(zoomed.chart->LeftRange(), (AxisRange{-5, 5}));
}

void TestChartWidget::aZoomOnAnEmptyChartFixesATinyRange() {
    ShownChart shown("R");
    const QPoint centre = PlotCentre(*shown.chart);
    // On an empty chart a zoom fixes both ranges to 0..1e-10, and a later Load keeps them until
    // the zoom is undone.
    Drag(shown.chart.get(), centre, centre + QPoint(40, 40));
    QCOMPARE(shown.chart->BottomRange(), (AxisRange{0, 1e-10}));
    QCOMPARE(shown.chart->LeftRange(), (AxisRange{0, 1e-10}));
    shown.Load({Line(1, 1), Line(2, 2)});
    QCOMPARE(shown.chart->BottomRange(), (AxisRange{0, 1e-10}));
    shown.chart->grab(); // draws within the tiny ranges
    Drag(shown.chart.get(), centre, centre - QPoint(40, 40));
    QCOMPARE(shown.chart->BottomRange(), (AxisRange{1, 2}));
}

void TestChartWidget::theDragHoldsTheMouseAndLeavesNoTrace() {
    ShownChart shown("R");
    shown.Load({Line(0, 0), Line(100, 100)});
    TDBChart* chart = shown.chart.get();
    // The window must be exposed before the grab, so that images taken before and after the drag
    // can be compared.
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    const QImage before = chart->grab().toImage();
    const QPoint from = PlotCentre(*chart);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
    // The press makes the chart the mouse grabber, so the moves and the release reach it even
    // outside its rectangle.
    QCOMPARE(QWidget::mouseGrabber(), chart);
    QTest::mouseMove(chart, from + QPoint(60, 60));
    QVERIFY(chart->Dragging());
    QVERIFY(chart->grab().toImage() != before); // the band shows
    // Moving back to 10 by 10 pixels brings the drag under the 16-pixel threshold, so the release
    // zooms nothing. Releasing the grab and repainting must give the exact image from before.
    QTest::mouseMove(chart, from + QPoint(10, 10));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(10, 10));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QVERIFY(!chart->Zoomed());
    QCOMPARE(chart->grab().toImage(), before);
}

void TestChartWidget::losingTheMouseDropsTheDrag() {
    ShownChart shown("R");
    shown.Load({Line(0, 0), Line(100, 100)});
    TDBChart* chart = shown.chart.get();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    const QImage before = chart->grab().toImage();
    const QPoint from = PlotCentre(*chart);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(chart, from + QPoint(60, 60));
    // What the default exception box does before it shows.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        // The chart must drop the drag when UngrabMouse arrives. The later release at 60 by 60
        // pixels, which would otherwise zoom, then changes nothing, and the band is gone from the
        // image.
        QEvent ungrab(QEvent::UngrabMouse);
        QCoreApplication::sendEvent(grabber, &ungrab);
        grabber->releaseMouse();
    }
    QVERIFY(!chart->Dragging());
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 60));
    QVERIFY(!chart->Zoomed());
    QCOMPARE(chart->grab().toImage(), before);
}

void TestChartWidget::otherInputDoesNothing() {
    ShownChart shown("R");
    shown.Load({Line(0, 0), Line(100, 100)});
    TDBChart* chart = shown.chart.get();
    const ChartLayout layout = chart->Layout();
    const QPoint centre = layout.Plot.center();

    // Right and middle drags, a drag pressed in the margin right of the plot, and a double click
    // must all leave the chart unzoomed.
    Drag(chart, centre, centre + QPoint(60, 60), Qt::RightButton);
    Drag(chart, centre, centre + QPoint(60, 60), Qt::MiddleButton);
    Drag(chart, QPoint(layout.Plot.right() + 5, centre.y()),
         centre + QPoint(60, 60)); // from the margin
    QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(!chart->Zoomed());
    // A press on the tick strip below the plotting area does start a drag.
    const QPoint onStrip(centre.x(), layout.Plot.bottom() + 4);
    Drag(chart, onStrip, onStrip + QPoint(60, 30));
    QVERIFY(chart->Zoomed());

    // One wheel notch, an angle delta of 120, straight up. Since the event comes back unaccepted,
    // the chart passed it on instead of taking it.
    QWheelEvent wheel(QPointF(centre), chart->mapToGlobal(QPointF(centre)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(chart->focusPolicy(), Qt::NoFocus);
    QCOMPARE(chart->contextMenuPolicy(), Qt::PreventContextMenu);
}

// QTEST_MAIN creates a QApplication, which shown widgets need.
QTEST_MAIN(TestChartWidget)
#include "TestChartWidget.moc"
