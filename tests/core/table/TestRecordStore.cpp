#include "GrowingColumn.h"
#include "TRecordOrder.h"
#include "TRecordStore.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numeric>
#include <random>
#include <vector>

using TValues = std::vector<double>;
Q_DECLARE_METATYPE(TValues)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kFields = 9;
constexpr int kHeight = 2;

// Records whose height is the given value, every third with a null Y field.
void Fill(TRecordStore& store, const TValues& heights) {
    for (std::size_t i = 0; i < heights.size(); ++i) {
        TRecordStore::TRecord record;
        record.Set(kHeight, heights[i]);
        if (i % 3 != 0)
            record.Set(3, double(i));
        store.Add(record);
    }
}

// Record numbers by ascending value, equal values in the order stored.
std::vector<std::size_t> StableOrder(const TValues& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return TRecordOrder::Before(values[a], values[b]);
    });
    return order;
}

TValues Random(std::size_t count, int distinct, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(-distinct, distinct);
    TValues values(count);
    for (double& value : values)
        value = pick(random) * 0.25;
    return values;
}

TValues Falling(std::size_t count) {
    TValues values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = double(count - i);
    return values;
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void orderIsAStableSortByValue_data();
    void orderIsAStableSortByValue();
    void inOrderUntilAValueFalls();
    void nullFieldsStoreTheirZero();
    void blocksGrowWithTheLogarithmOfTheCount_data();
    void blocksGrowWithTheLogarithmOfTheCount();
    void freedBlocksServeTheNextStoreWhileKept();
    void aLargeBlockThatFailsAsksTheNewHandler();
};

void TestRecordStore::orderIsAStableSortByValue_data() {
    QTest::addColumn<TValues>("heights");
    QTest::newRow("empty") << TValues{};
    QTest::newRow("negative and positive, with ties") << TValues{3, -1, 2, -1, 3, -7.5, 0, 2};
    QTest::newRow("-0 and 0 are equal, kept in arrival order") << TValues{0.0, -0.0, -1, 0.0, -0.0};
    QTest::newRow("NaN before every number, kept in arrival order")
        << TValues{1, kNaN, -kInf, -kNaN, 0, kNaN};
    QTest::newRow("extremes") << TValues{std::numeric_limits<double>::max(),
                                         kInf,
                                         -std::numeric_limits<double>::max(),
                                         -kInf,
                                         std::numeric_limits<double>::denorm_min(),
                                         -std::numeric_limits<double>::denorm_min(),
                                         1e-300};
    QTest::newRow("100,000 random with many ties") << Random(100000, 40, 7);
    QTest::newRow("100,000 random, hardly a tie") << Random(100000, 1 << 30, 8);
    QTest::newRow("70,000 falling") << Falling(70000);
}

// The order, and the values and null marks it keeps, are those of a stable
// sort of the records by height.
void TestRecordStore::orderIsAStableSortByValue() {
    QFETCH(TValues, heights);
    TRecordStore store(kFields);
    Fill(store, heights);
    const auto order = store.Order(kHeight, heights.size());
    const std::vector<std::size_t> expected = StableOrder(heights);
    QCOMPARE(order->Count(), heights.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(order->Record(i), expected[i]);
        QCOMPARE(std::bit_cast<std::uint64_t>(order->Values()[i]),
                 std::bit_cast<std::uint64_t>(heights[expected[i]]));
        QCOMPARE(order->Nulls()[i], store.Nulls()[expected[i]]);
    }
    // Asked again for the same, every reader gets the one already made.
    QCOMPARE(store.Order(kHeight, heights.size()), order);
}

void TestRecordStore::inOrderUntilAValueFalls() {
    const TValues heights{-0.0, 0.0, -0.0, 1, 1, 2, 1.5, 3};
    TRecordStore store(kFields);
    Fill(store, heights);
    QVERIFY(store.InOrder(kHeight, 0));
    QVERIFY(store.InOrder(kHeight, 6));
    QVERIFY(!store.InOrder(kHeight, 7));
    QVERIFY(!store.InOrder(kHeight, 8));
    QVERIFY(store.InOrder(kHeight, 5)); // what was in order stays so
}

void TestRecordStore::nullFieldsStoreTheirZero() {
    TRecordStore store(kFields);
    TRecordStore::TRecord record;
    record.values[4] = 9.0; // written without the mark: still null
    store.Add(record);
    QVERIFY(store.IsNull(0, 4));
    QCOMPARE(store.AsFloat(0, 4), 0.0);
    QCOMPARE(store.Values(4)[0], 0.0);
}

void TestRecordStore::blocksGrowWithTheLogarithmOfTheCount_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("mostBlocks"); // per column
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("a thousand") << 1000 << 2;
    QTest::newRow("300,000") << 300000 << 11;
    QTest::newRow("5,000,000") << 5000000 << 15;
}

// A column of n values lives in O(log n) blocks up to 16 MiB, so that filling
// and freeing a large table takes few allocations, and giving it back returns
// every one of them.
void TestRecordStore::blocksGrowWithTheLogarithmOfTheCount() {
    QFETCH(int, records);
    QFETCH(int, mostBlocks);
    const std::size_t before = ColumnBlocks::InUse();
    {
        TRecordStore store(kFields);
        const TRecordStore::TRecord record;
        for (int i = 0; i < records; ++i)
            store.Add(record);
        const std::size_t columns = kFields + 1; // and the null marks
        QVERIFY2(ColumnBlocks::InUse() - before <= columns * std::size_t(mostBlocks),
                 qPrintable(QString::number(ColumnBlocks::InUse() - before)));
    }
    QCOMPARE(ColumnBlocks::InUse(), before);
}

// While kept, the large blocks of a store that goes serve the next one; what
// is left is given back at the release, and outside it nothing is kept.
void TestRecordStore::freedBlocksServeTheNextStoreWhileKept() {
    constexpr std::size_t kRecords = 1'000'000; // two large blocks per column
    const auto fillAndDrop = [] {
        TRecordStore store(kFields);
        const TRecordStore::TRecord record;
        for (std::size_t i = 0; i < kRecords; ++i)
            store.Add(record);
    };
    const std::size_t before = ColumnBlocks::InUse();
    fillAndDrop();
    QCOMPARE(ColumnBlocks::Kept(), std::size_t{0});

    ColumnBlocks::KeepFreed();
    fillAndDrop();
    const std::size_t kept = ColumnBlocks::Kept();
    QVERIFY(kept >= 2 * kFields);
    {
        TRecordStore store(kFields);
        store.Add(TRecordStore::TRecord{});
        QCOMPARE(ColumnBlocks::Kept(), kept); // a small store takes none of them
    }
    fillAndDrop();
    QCOMPARE(ColumnBlocks::Kept(), kept); // every block it needed came from those kept
    ColumnBlocks::ReleaseKept();
    QCOMPARE(ColumnBlocks::Kept(), std::size_t{0});
    fillAndDrop();
    QCOMPARE(ColumnBlocks::Kept(), std::size_t{0});
    QCOMPARE(ColumnBlocks::InUse(), before);
}

QTEST_APPLESS_MAIN(TestRecordStore)
// The program keeps memory in reserve and hands it back from the new handler;
// a large block is mapped by itself, not through operator new, and must give
// the handler the same chance before the allocation fails.
void TestRecordStore::aLargeBlockThatFailsAsksTheNewHandler() {
    static int asked = 0;
    asked = 0;
    const std::new_handler previous = std::set_new_handler([] {
        ++asked;
        std::set_new_handler(nullptr); // one chance, then the failure stands
    });
    const std::size_t impossible = std::size_t{1} << 50; // a petabyte: no mapping succeeds
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, ColumnBlocks::Allocate(impossible));
    std::set_new_handler(previous);
    QCOMPARE(asked, 1);
}

#include "TestRecordStore.moc"
