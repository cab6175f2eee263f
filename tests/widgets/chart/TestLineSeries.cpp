/*
 * Tests how TLineSeries stores points. AddXY must keep ascending X and, among equal X, the order
 * of arrival; the reference is std::stable_sort of the same points. Arrival shapes are falling,
 * random with many ties, and rising after one large first value. Ranges include points without
 * colour, and Clear resets everything. ShowRecords over a shared TRecordStore must give the same
 * points and ranges as adding each record with AddXY, and keeps the store alive until Clear.
 */
#include "TLineSeries.h"

#include "SeriesPoints.h"
#include "TRecordStore.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

std::vector<Point> StableSortedByX(std::vector<Point> points) {
    // Comparing x alone keeps equal-X points in insertion order, which is the order the series
    // must reproduce.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.x < b.x; });
    return points;
}

// The X of the i-th of `count` points of the given shape; "random" draws
// from a few values, so that many are equal.
class ShapedX {
public:
    // few_ draws from lowest to lowest + 40 inclusive, which is 41 values, so random shapes repeat
    // X often.
    ShapedX(QString shape, int count, int lowest, unsigned seed)
        : shape_(std::move(shape)), count_(count), few_(lowest, lowest + 40), random_(seed) {}

    double operator()(int i) {
        // The draw happens on every call, whatever the shape, so the generator advances the same
        // way for each shape.
        const double drawn = few_(random_);
        if (shape_ == "falling")
            return count_ - i;
        // The first point is 1e9 and the rest are 1, 2, 3, …, so every later point belongs before
        // the first one.
        if (shape_ == "rising")
            return i == 0 ? 1e9 : i;
        return drawn;
    }

private:
    QString shape_;
    int count_;
    std::uniform_int_distribution<int> few_;
    std::mt19937 random_;
};

} // namespace

class TestLineSeries : public QObject {
    Q_OBJECT

private slots:
    void pointsGoInAscendingXKeepingTheOrderOfEqualX();
    void lateArrivalsMatchAStableSort_data();
    void lateArrivalsMatchAStableSort();
    void rangesCountPointsWithoutColour();
    void clearEmptiesEverything();
    void storedRecordsShowAsAddedPoints_data();
    void storedRecordsShowAsAddedPoints();
    void shownRecordsOutliveTheTablesHold();
};

void TestLineSeries::pointsGoInAscendingXKeepingTheOrderOfEqualX() {
    TLineSeries series;
    series.AddXY(3.0, 30.0, true);
    series.AddXY(2.0, 20.0, true);
    // A point without colour keeps its place among equal X, between 20 and 22.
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
    ShapedX shapedX(shape, count, 0, 12345);
    TLineSeries series;
    std::vector<Point> added;
    for (int i = 0; i < count; ++i) {
        // Every seventh point, starting with the first, has no colour.
        const Point point{shapedX(i), static_cast<double>(i), i % 7 != 0};
        series.AddXY(point.x, point.y, point.hasColor);
        added.push_back(point);
        // Checks run every checkEvery points and after the last: for count 20000 and checkEvery
        // 4999, after 4999, 9998, 14997, 19996 and 20000 points.
        if ((i + 1) % checkEvery == 0 || i + 1 == count)
            QVERIFY2(PointsOf(series) == StableSortedByX(added),
                     qPrintable(QString("after %1 points").arg(i + 1)));
    }
}

void TestLineSeries::rangesCountPointsWithoutColour() {
    TLineSeries series;
    // Both ranges are empty before any point arrives.
    QVERIFY(!series.XRange());
    QVERIFY(!series.YRange());
    series.AddXY(5.0, 7.0, true);
    // The uncoloured point still widens X down to 2 and Y down to 0.
    series.AddXY(2.0, 0.0, false); // a null Y reads 0
    series.AddXY(9.0, 8.0, true);
    QCOMPARE(*series.XRange(), (AxisRange{2.0, 9.0}));
    QCOMPARE(*series.YRange(), (AxisRange{0.0, 8.0}));
}

void TestLineSeries::clearEmptiesEverything() {
    TLineSeries series;
    series.AddXY(5.0, 7.0, true);
    series.AddXY(1.0, 7.0, true);
    // Clear empties the count and the ranges, and the series accepts points again afterwards.
    series.Clear();
    QCOMPARE(series.Count(), std::size_t{0});
    QVERIFY(!series.XRange());
    series.AddXY(3.0, 4.0, true);
    QVERIFY(PointsOf(series) == (std::vector<Point>{{3, 4, true}}));
}

void TestLineSeries::storedRecordsShowAsAddedPoints_data() {
    lateArrivalsMatchAStableSort_data();
}

// Shown from stored records, growing as records are added, a series holds
// the points, ranges included, that adding each record as a point gives.
void TestLineSeries::storedRecordsShowAsAddedPoints() {
    QFETCH(int, count);
    QFETCH(int, checkEvery);
    QFETCH(QString, shape);
    constexpr int kX = 2;
    constexpr int kY = 5;
    // With lowest -20, random X values fall in -20..20, so negative X is covered.
    ShapedX shapedX(shape, count, -20, 54321);
    auto records = std::make_shared<TRecordStore>(9);
    TLineSeries shown;
    TLineSeries added;
    for (int i = 0; i < count; ++i) {
        const double x = shapedX(i);
        TRecordStore::TRecord record;
        record.Set(kX, x);
        // Every seventh record leaves Y null. The added series reads it with AsFloat and marks it
        // uncoloured when IsNull holds.
        if (i % 7 != 0)
            record.Set(kY, i * 0.5);
        records->Add(record);
        added.AddXY(x, record.AsFloat(kY), !record.IsNull(kY));
        if ((i + 1) % checkEvery == 0 || i + 1 == count) {
            // ShowRecords is called again on each check with the grown record count.
            shown.ShowRecords(records, kX, kY, records->Count());
            QVERIFY2(PointsOf(shown) == PointsOf(added),
                     qPrintable(QString("after %1 records").arg(i + 1)));
            QCOMPARE(shown.XRange(), added.XRange());
            QCOMPARE(shown.YRange(), added.YRange());
        }
    }
}

// The series shares the records: they stay with it after whoever filled them
// lets go, until the series is emptied.
void TestLineSeries::shownRecordsOutliveTheTablesHold() {
    auto records = std::make_shared<TRecordStore>(9);
    for (const double x : {3.0, 1.0, 2.0}) {
        TRecordStore::TRecord record;
        record.Set(0, x);
        record.Set(1, x * 10);
        records->Add(record);
    }
    TLineSeries series;
    series.ShowRecords(records, 0, 1, 3);
    // The weak pointer tells when the store is freed. After the caller's reset the series still
    // holds it and shows its points sorted by X, and only Clear lets it go.
    const std::weak_ptr<TRecordStore> watch = records;
    records.reset();
    QVERIFY(PointsOf(series) == (std::vector<Point>{{1, 10, true}, {2, 20, true}, {3, 30, true}}));
    // A series showing records refuses AddXY with std::logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, series.AddXY(4.0, 40.0, true));
    series.Clear();
    QVERIFY(watch.expired());
    QCOMPARE(series.Count(), std::size_t{0});
}

QTEST_APPLESS_MAIN(TestLineSeries)
#include "TestLineSeries.moc"
