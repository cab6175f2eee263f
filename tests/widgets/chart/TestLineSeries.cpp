#include "TLineSeries.h"

#include "SeriesPoints.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<Point> StableSortedByX(std::vector<Point> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.x < b.x; });
    return points;
}

} // namespace

class TestLineSeries : public QObject {
    Q_OBJECT

private slots:
    void pointsGoInAscendingXKeepingTheOrderOfEqualX();
    void lateArrivalsMatchAStableSort_data();
    void lateArrivalsMatchAStableSort();
    void rangesCountPointsWithoutColour();
    void clearEmptiesEverything();
};

void TestLineSeries::pointsGoInAscendingXKeepingTheOrderOfEqualX() {
    TLineSeries series;
    series.AddXY(3.0, 30.0, true);
    series.AddXY(2.0, 20.0, true);
    series.AddXY(2.0, 21.0, false);
    series.AddXY(1.0, 10.0, true);
    series.AddXY(3.0, 31.0, true);
    series.AddXY(2.0, 22.0, true);
    const std::vector<Point> expected{{1, 10, true}, {2, 20, true}, {2, 21, false},
                                      {2, 22, true}, {3, 30, true}, {3, 31, true}};
    QCOMPARE(series.Count(), expected.size());
    QVERIFY(PointsOf(series) == expected);
}

void TestLineSeries::lateArrivalsMatchAStableSort_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("checkEvery");
    QTest::addColumn<QString>("shape");
    QTest::newRow("random, checked after every point") << 300 << 1 << "random";
    QTest::newRow("falling across chunks") << 20000 << 4999 << "falling";
    QTest::newRow("random across chunks") << 20000 << 3001 << "random";
    QTest::newRow("rising after one large value") << 10000 << 2500 << "rising";
}

void TestLineSeries::lateArrivalsMatchAStableSort() {
    QFETCH(int, count);
    QFETCH(int, checkEvery);
    QFETCH(QString, shape);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> few(0, 40); // many equal X
    TLineSeries series;
    std::vector<Point> added;
    for (int i = 0; i < count; ++i) {
        double x = few(random);
        if (shape == "falling")
            x = count - i;
        else if (shape == "rising")
            x = i == 0 ? 1e9 : i;
        const Point point{x, static_cast<double>(i), i % 7 != 0};
        series.AddXY(point.x, point.y, point.hasColor);
        added.push_back(point);
        if ((i + 1) % checkEvery == 0 || i + 1 == count)
            QVERIFY2(PointsOf(series) == StableSortedByX(added),
                     qPrintable(QString("after %1 points").arg(i + 1)));
    }
}

void TestLineSeries::rangesCountPointsWithoutColour() {
    TLineSeries series;
    QVERIFY(!series.XRange());
    QVERIFY(!series.YRange());
    series.AddXY(5.0, 7.0, true);
    series.AddXY(2.0, 0.0, false); // a null Y reads 0
    series.AddXY(9.0, 8.0, true);
    QCOMPARE(*series.XRange(), (AxisRange{2.0, 9.0}));
    QCOMPARE(*series.YRange(), (AxisRange{0.0, 8.0}));
}

void TestLineSeries::clearEmptiesEverything() {
    TLineSeries series;
    series.AddXY(5.0, 7.0, true);
    series.AddXY(1.0, 7.0, true);
    series.Clear();
    QCOMPARE(series.Count(), std::size_t{0});
    QVERIFY(!series.XRange());
    series.AddXY(3.0, 4.0, true);
    QVERIFY(PointsOf(series) == (std::vector<Point>{{3, 4, true}}));
}

QTEST_APPLESS_MAIN(TestLineSeries)
#include "TestLineSeries.moc"
