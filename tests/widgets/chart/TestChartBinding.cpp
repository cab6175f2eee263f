/*
 * Checks how charts bound to the results table follow its operations: opening, posting, closing,
 * inserts not yet posted, and refills made while controls are disabled. ChartTestTable's PostLine
 * and WriteLine stand for the table work of a sweep line, and ChartPages builds six BoundChart
 * pages and then loads them. ExpectedPoints works out independently what a full read of the lines
 * gives a page, so the charts' incremental updates can be compared with it after each post. The
 * last test relies on an application object and its event loop to restore the wait cursor.
 */
#include "ChartTestTable.h"
#include "EDatabaseError.h"
#include "SeriesPoints.h"
#include "TDBChartDataSource.h"

#include <QtTest>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

// Every chart built here carries one series, at index 0.
std::vector<Point> PointsOf(const TDBChart& chart) {
    return PointsOf(chart.Series(0));
}

// The six pages: the Y field and the numbers a line needs to fill it.
struct Page {
    const char* field;
    // Index within a line of the number that fills the page's field. It also matches the field's
    // index in ResultsTable, since WriteLine writes number i into field i.
    std::size_t position;
};
// Field order in ResultsTable is Id 0, Val 1, height 2, R 3, jX 4, SWR 5, Ga 6, FB 7, Elevation 8;
// height, at index 2, is every page's X.
constexpr std::array<Page, 6> kPages{
    {{"SWR", 5}, {"R", 3}, {"jX", 4}, {"Ga", 6}, {"FB", 7}, {"Elevation", 8}}};

// The points a full read of `lines` gives a page, worked out on its own:
// one per line, null reading 0, stably sorted by height.
std::vector<Point> ExpectedPoints(const std::vector<std::vector<double>>& lines, const Page& page) {
    std::vector<Point> points;
    for (const auto& line : lines) {
        // A line with fewer than three numbers has no height and plots at x 0. One too short for
        // the page's field gets y 0 and no colour, so a point has colour exactly when its Y was
        // read.
        const bool hasY = line.size() > page.position;
        points.push_back({line.size() > 2 ? line[2] : 0.0, hasY ? line[page.position] : 0.0, hasY});
    }
    // The stable sort keeps equal heights in line order, as pointsFollowTheHeight expects for its
    // two lines at height 4.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.x < b.x; });
    return points;
}

// The six charts of the window, loaded in page order.
struct ChartPages {
    explicit ChartPages(TMemTable& table) {
        for (const Page& page : kPages)
            charts.push_back(BoundChart(table, page.field, page.position == 5 ? 0.1 : 0.0));
        // Every chart is bound before any is loaded; BoundChart leaves Loaded to its caller.
        for (const auto& chart : charts)
            chart->Loaded();
    }
    std::vector<std::unique_ptr<TDBChart>> charts;
};

// Nine numbers, one per field: Id 1, Val 2, the height, then base + 3 through base + 8. The field
// at position p therefore reads base + p; FullLine(7, 70), for example, gives an R of 73.
std::vector<double> FullLine(double height, double base) {
    return {1, 2, height, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8};
}

} // namespace

class TestChartBinding : public QObject {
    Q_OBJECT

private slots:
    void followsTheTableOperations();
    void pointsFollowTheHeight();
    void shortLinesLeaveGaps_data();
    void shortLinesLeaveGaps();
    void everyPostGivesWhatAFullReadGives();
    void aSilentlyRefilledTableIsReadInFull_data();
    void aSilentlyRefilledTableIsReadInFull();
    void aFailingReadGivesEverythingBack();
    void attachingReadsAnOpenTable();
    void waitCursorShowsOncePerBurst();
};

void TestChartBinding::followsTheTableOperations() {
    ChartTestTable t;
    ChartPages pages(t.mtData);
    const auto counts = [&] {
        std::vector<std::size_t> all;
        for (const auto& chart : pages.charts)
            all.push_back(chart->Series(0).Count());
        return all;
    };
    // True when the series on every page holds exactly n points.
    const auto allAt = [&](std::size_t n) {
        return counts() == std::vector<std::size_t>(kPages.size(), n);
    };
    QVERIFY(allAt(0));

    t.mtData.Open();
    QVERIFY(allAt(0));
    QVERIFY(pages.charts[0]->ChartDataSource(t.mtData)->WasActive);
    for (int k = 1; k <= 3; ++k) {
        t.PostLine(FullLine(k, k));
        QVERIFY(allAt(static_cast<std::size_t>(k)));
    }
    t.WriteLine(FullLine(10, 10)); // being inserted: never shown
    QVERIFY(allAt(3));
    t.mtData.Post();
    QVERIFY(allAt(4));
    t.WriteLine({1, 2, 99}); // a line that failed after its third number
    QVERIFY(allAt(4));

    // Closing empties every series and marks the source inactive. After reopening, page R holds
    // only the two new lines, with R values 73 and 83.
    t.mtData.Close();
    QVERIFY(allAt(0));
    QVERIFY(!pages.charts[0]->ChartDataSource(t.mtData)->WasActive);
    t.mtData.Open();
    t.PostLine(FullLine(7, 70));
    t.PostLine(FullLine(8, 80));
    QVERIFY(allAt(2));
    QVERIFY(PointsOf(*pages.charts[1]) == (std::vector<Point>{{7, 73, true}, {8, 83, true}}));
}

void TestChartBinding::pointsFollowTheHeight() {
    ChartTestTable t;
    ChartPages pages(t.mtData);
    t.mtData.Open();
    for (const double height : {5.0, 4.0, 2.0, 4.0, 1.0})
        t.PostLine({0, 0, height, height * 10 + t.mtData.RecordCount()});
    // R of each line is height * 10 + its line number (0-based).
    const std::vector<Point> expected{
        {1, 14, true}, {2, 22, true}, {4, 41, true}, {4, 43, true}, {5, 50, true}};
    QVERIFY(PointsOf(*pages.charts[1]) == expected);
}

void TestChartBinding::shortLinesLeaveGaps_data() {
    QTest::addColumn<int>("numbers");
    // One row for each length of the middle line, from no numbers to all nine.
    for (int n = 0; n <= 9; ++n)
        QTest::addRow("%d numbers", n) << n;
}

// A short line sits between full lines at heights -5 and 50 and still makes the middle point on
// every page. Its height is 13 once it has three numbers, else 0. Its Y is 11 + position when the
// line is long enough, else 0 without colour.
void TestChartBinding::shortLinesLeaveGaps() {
    QFETCH(int, numbers);
    ChartTestTable t;
    ChartPages pages(t.mtData);
    t.mtData.Open();
    t.PostLine(FullLine(-5, 100));
    std::vector<double> shortLine{11, 12, 13, 14, 15, 16, 17, 18, 19};
    shortLine.resize(static_cast<std::size_t>(numbers));
    t.PostLine(shortLine);
    t.PostLine(FullLine(50, 100));
    const double height = numbers > 2 ? 13.0 : 0.0;
    for (std::size_t p = 0; p < kPages.size(); ++p) {
        const TDBChart& chart = *pages.charts[p];
        const std::vector<Point> points = PointsOf(chart);
        QCOMPARE(points.size(), std::size_t{3});
        const bool hasY = static_cast<std::size_t>(numbers) > kPages[p].position;
        const Point expected{height, hasY ? 11.0 + kPages[p].position : 0.0, hasY};
        QVERIFY2(points[1] == expected, kPages[p].field);
        // Full lines give Y = 100 + position, so the left axis minimum is the short line's Y, or 0
        // where that Y is missing.
        QCOMPARE(chart.LeftRange().Minimum, hasY ? 11.0 + kPages[p].position : 0.0);
        // The bottom range spans the full lines' heights; the short line's 0 or 13 lies inside it.
        QCOMPARE(chart.BottomRange(), (AxisRange{-5.0, 50.0}));
    }
}

void TestChartBinding::everyPostGivesWhatAFullReadGives() {
    ChartTestTable t;
    ChartPages pages(t.mtData);
    // A fixed seed makes the 250 random lines the same on every run.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> count(0, 9);
    std::uniform_int_distribution<int> height(0, 30); // equal, rising and falling heights
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::vector<std::vector<double>> lines;
    t.mtData.Open();
    for (int i = 0; i < 250; ++i) {
        std::vector<double> line(static_cast<std::size_t>(count(random)));
        for (std::size_t n = 0; n < line.size(); ++n)
            line[n] = n == 2 ? height(random) - 200.0 * (i > 200) : value(random);
        t.PostLine(line);
        lines.push_back(line);
        for (std::size_t p = 0; p < kPages.size(); ++p)
            QVERIFY2(PointsOf(*pages.charts[p]) == ExpectedPoints(lines, kPages[p]),
                     qPrintable(QString("page %1 after %2 lines").arg(p).arg(i + 1)));
    }
}

void TestChartBinding::aSilentlyRefilledTableIsReadInFull_data() {
    QTest::addColumn<int>("refilledRecords");
    // Refills with fewer and with more records than the five points the charts hold, so neither
    // count can pass for the other.
    QTest::newRow("fewer records than the charts hold") << 2;
    QTest::newRow("more records than the charts hold") << 7;
}

void TestChartBinding::aSilentlyRefilledTableIsReadInFull() {
    QFETCH(int, refilledRecords);
    ChartTestTable t;
    ChartPages pages(t.mtData);
    t.mtData.Open();
    for (int k = 0; k < 5; ++k)
        t.PostLine(FullLine(k, 0));
    // Emptied and refilled with notifications suspended: the charts hear nothing.
    t.mtData.DisableControls();
    t.mtData.Close();
    t.mtData.Open();
    std::vector<Point> expected;
    // Lines are posted with falling heights and each one is inserted at the front, so expected is
    // already sorted. Seven records, for example, give heights 20 to 80 with R 203 to 803.
    for (int k = refilledRecords; k >= 1; --k) {
        t.PostLine(FullLine(10 * k + 10, 100 * k + 100));
        expected.insert(expected.begin(), Point{10.0 * k + 10, 100.0 * k + 103, true});
    }
    t.mtData.EnableControls();
    // Enabling controls again does not redraw: the series still holds the five points from before
    // the refill.
    QCOMPARE(pages.charts[1]->Series(0).Count(), std::size_t{5});

    // The next post reads the table in full, giving every refilled line plus this one, sorted by
    // height.
    t.PostLine(FullLine(10, 100));
    expected.insert(expected.begin(), Point{10, 103, true});
    QVERIFY(PointsOf(*pages.charts[1]) == expected);
    QVERIFY(!t.mtData.ControlsDisabled());
    QCOMPARE(t.mtData.GetBookmark(), TMemTable::TBookmark{refilledRecords});
}

void TestChartBinding::aFailingReadGivesEverythingBack() {
    ChartTestTable t;
    auto chart = BoundChart(t.mtData, "R");
    chart->Loaded();
    t.mtData.Open();
    for (int k = 0; k < 3; ++k)
        t.PostLine(FullLine(k, 0));
    t.mtData.DisableControls();
    t.mtData.Close();
    t.mtData.Open();
    t.PostLine(FullLine(5, 0));
    t.mtData.EnableControls();

    // The full pass fails on its field and the post fails with it.
    chart->Series(0).YValueSource = "Nope";
    t.WriteLine(FullLine(6, 0));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, t.mtData.Post());
    QVERIFY(!t.mtData.ControlsDisabled());
    QCOMPARE(t.mtData.GetBookmark(), TMemTable::TBookmark{1});

    // Nothing is left half-way: the next post reads the table again.
    chart->Series(0).YValueSource = "R";
    // With R bound again, the next post reads the table in full. Three points are expected, with
    // height 7 last.
    t.PostLine(FullLine(7, 0));
    QCOMPARE(chart->Series(0).Count(), std::size_t{3});
    QCOMPARE(chart->Series(0).XValue(2), 7.0);
}

void TestChartBinding::attachingReadsAnOpenTable() {
    ChartTestTable t;
    t.mtData.Open();
    t.PostLine(FullLine(2, 0));
    t.PostLine(FullLine(1, 0));
    // Bound after the table is open with two records, the chart reads them when loaded. SWR in
    // FullLine(h, 0) is 5 on every line.
    auto chart = BoundChart(t.mtData, "SWR", 0.1);
    chart->Loaded();
    QVERIFY(chart->ChartDataSource(t.mtData)->WasActive);
    QCOMPARE(chart->Series(0).Count(), std::size_t{2});
    t.PostLine(FullLine(3, 0));
    QVERIFY(PointsOf(*chart) == (std::vector<Point>{{1, 5, true}, {2, 5, true}, {3, 5, true}}));
}

void TestChartBinding::waitCursorShowsOncePerBurst() {
    QTRY_VERIFY(!QGuiApplication::overrideCursor()); // left by the earlier tests' loads
    ChartTestTable t;
    ChartPages pages(t.mtData);
    t.mtData.Open();
    // Three posts in a row, with no trip to the event loop between them, leave a wait cursor set.
    for (int k = 0; k < 3; ++k)
        t.PostLine(FullLine(k, 0));
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Back in the event loop the cursor is restored, and it was set only once.
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
    // A post that only adds a record is a burst of its own too.
    t.PostLine(FullLine(3, 0));
    QVERIFY(QGuiApplication::overrideCursor());
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
}

// The test runs with an application object; the override cursor and the event loop in
// waitCursorShowsOncePerBurst rely on it.
QTEST_MAIN(TestChartBinding)
#include "TestChartBinding.moc"
