#include "FullReread.h"
#include "GrowingColumn.h"
#include "OrlivexTestMain.h"
#include "RandomSweepFile.h"
#include "RereadCheck.h"
#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <QTemporaryDir>

#include <bit>
#include <cstdint>
#include <optional>

namespace {

using THeights = RandomSweepFile::THeights;

constexpr int kNoBadLine = -1;

// The series of the six charts, in page order.
std::array<const TLineSeries*, 6> ChartSeries(const TForm1& form) {
    return {&form.chSWR->Series(0),    &form.DBChart1->Series(0), &form.DBChart2->Series(0),
            &form.DBChart3->Series(0), &form.DBChart4->Series(0), &form.DBChart5->Series(0)};
}

FullReread::TCharts Held(const TForm1& form) {
    FullReread::TCharts charts;
    const auto series = ChartSeries(form);
    for (std::size_t chart = 0; chart < charts.size(); ++chart)
        charts[chart] = FullReread::Held(*series[chart]);
    return charts;
}

// Empty when each chart holds `expected`, else the first difference.
QString Difference(const FullReread::TCharts& expected, const FullReread::TCharts& held) {
    for (std::size_t chart = 0; chart < expected.size(); ++chart) {
        const QString difference = FullReread::Difference(expected[chart], held[chart]);
        if (!difference.isEmpty())
            return QLatin1String(FullReread::kYFields[chart]) + QStringLiteral(" chart: ") +
                   difference;
    }
    return {};
}

bool SameField(const std::optional<double>& expected, const TMemTable& table, std::size_t record,
               int field) {
    if (table.StoredIsNull(record, field))
        return !expected;
    return expected && std::bit_cast<std::uint64_t>(*expected) ==
                           std::bit_cast<std::uint64_t>(table.StoredAsFloat(record, field));
}

// Empty when the table stores exactly the file's records, else the first difference.
QString StoredDifference(const TMemTable& table, const RandomSweepFile& file) {
    const auto& records = file.Records();
    if (table.RecordCount() != records.size())
        return QStringLiteral("%1 records instead of %2")
            .arg(table.RecordCount())
            .arg(records.size());
    for (std::size_t record = 0; record < records.size(); ++record)
        for (int field = 0; field < 9; ++field)
            if (!SameField(records[record][field], table, record, field))
                return QStringLiteral("record %1, field %2").arg(record).arg(field);
    return {};
}

} // namespace

class TestEquivalence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPostMatchesFullReread_data();
    void everyPostMatchesFullReread();
    void wholeLoadMatchesFullReread_data();
    void wholeLoadMatchesFullReread();
    void failingLineCancelCloseAndReopen();

private:
    RandomSweepFile MakeFile(const RandomSweepFile::TSpec& spec);
    // The file that the current row of the data table describes.
    RandomSweepFile FileOfRow();

    QTemporaryDir directory_;
    int files_ = 0;
};

void TestEquivalence::initTestCase() {
    QVERIFY(directory_.isValid());
}

RandomSweepFile TestEquivalence::MakeFile(const RandomSweepFile::TSpec& spec) {
    return RandomSweepFile(directory_.filePath(QStringLiteral("sweep-%1.txt").arg(++files_)), spec);
}

RandomSweepFile TestEquivalence::FileOfRow() {
    QFETCH(int, lines);
    QFETCH(int, heights);
    QFETCH(int, badLine);
    QFETCH(bool, shortLines);
    QFETCH(unsigned, seed);
    const std::optional<std::size_t> bad =
        badLine != kNoBadLine ? std::optional<std::size_t>(badLine) : std::nullopt;
    return MakeFile({std::size_t(lines), THeights(heights), bad, shortLines, seed});
}

void TestEquivalence::everyPostMatchesFullReread_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("heights");
    QTest::addColumn<int>("badLine");
    QTest::addColumn<bool>("shortLines");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("random heights with ties, a bad line near the end")
        << 2500 << int(THeights::RandomWithTies) << 2480 << true << 11u;
    QTest::newRow("random heights with ties to the last line")
        << 1500 << int(THeights::RandomWithTies) << kNoBadLine << true << 12u;
    QTest::newRow("falling heights in runs of equal ones, with short lines")
        << 1500 << int(THeights::Falling) << kNoBadLine << true << 13u;
    // Every height then falls or stays: the points arrive in exactly reverse order but for the
    // ties.
    QTest::newRow("falling heights in runs of equal ones, full lines")
        << 1500 << int(THeights::Falling) << kNoBadLine << false << 15u;
    QTest::newRow("one height throughout, a bad line near the end")
        << 1200 << int(THeights::AllEqual) << 1190 << true << 14u;
}

// Compared after every post and while the warning shows, with the record
// that failed pending; the number of points is checked at every step between.
void TestEquivalence::everyPostMatchesFullReread() {
    QFETCH(int, badLine);
    const bool failing = badLine != kNoBadLine;
    const RandomSweepFile file = FileOfRow();
    TScriptedDialogHost host;
    host.fileAnswers = {file.Path()};
    TForm1 form;
    RereadCheck check(form.mtData, ChartSeries(form));
    host.whileMessageShows = [&](const TScriptedDialogHost::TMessage&) {
        check.CompareAll(QStringLiteral("the warning"));
    };

    form.actOpenFileExecute();

    QVERIFY2(check.FirstMismatch().isEmpty(), qPrintable(check.FirstMismatch()));
    const std::size_t stored = file.Records().size();
    QCOMPARE(check.Posts(), stored);
    // The open, every post, and the warning.
    QCOMPARE(check.FullComparisons(), 1 + stored + (failing ? 1 : 0));
    const QString storedDifference = StoredDifference(form.mtData, file);
    QVERIFY2(storedDifference.isEmpty(), qPrintable(storedDifference));
    QCOMPARE(host.messages.size(), failing ? 1u : 0u);
    if (failing)
        QCOMPARE(host.messages.front().text, QStringLiteral("Invalid file format"));
    QCOMPARE(form.mtData.State(), failing ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
}

void TestEquivalence::wholeLoadMatchesFullReread_data() {
    everyPostMatchesFullReread_data();
}

// Nothing reads the points while the file loads, so each chart puts all of
// them in order at once when they are first read.
void TestEquivalence::wholeLoadMatchesFullReread() {
    QFETCH(int, badLine);
    const bool failing = badLine != kNoBadLine;
    const RandomSweepFile file = FileOfRow();
    TScriptedDialogHost host;
    host.fileAnswers = {file.Path()};
    TForm1 form;
    QString whileWarning;
    host.whileMessageShows = [&](const TScriptedDialogHost::TMessage&) {
        whileWarning = Difference(FullReread::Of(form.mtData), Held(form));
    };

    form.actOpenFileExecute();

    QVERIFY2(whileWarning.isEmpty(), qPrintable(whileWarning));
    const QString difference = Difference(FullReread::Of(form.mtData), Held(form));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(form.mtData.RecordCount(), file.Records().size());
    QCOMPARE(host.messages.size(), failing ? 1u : 0u);
}

// A failing line leaves its record pending; a cancelled dialog changes
// nothing; the next Open closes the table (the charts empty) and loads the new
// file alone; a close and a reopen of the table leave the charts empty, and
// loading the same file again gives the same points.
void TestEquivalence::failingLineCancelCloseAndReopen() {
    const RandomSweepFile failing = MakeFile({1200, THeights::RandomWithTies, 1100, true, 21});
    const RandomSweepFile valid = MakeFile({700, THeights::Falling, std::nullopt, true, 22});
    TScriptedDialogHost host;
    host.fileAnswers = {failing.Path(), std::nullopt, valid.Path(), valid.Path()};
    TForm1 form;
    RereadCheck check(form.mtData, ChartSeries(form));
    const std::size_t blocksBefore = ColumnBlocks::InUse();

    form.actOpenFileExecute();
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(form.mtData.State(), TDataSetState::dsInsert);
    const FullReread::TCharts afterWarning = Held(form);

    form.actOpenFileExecute(); // cancelled
    QCOMPARE(host.offeredFileNames.size(), 2);
    QCOMPARE(host.offeredFileNames.last(), failing.Path());
    QCOMPARE(form.mtData.State(), TDataSetState::dsInsert);
    QCOMPARE(form.mtData.RecordCount(), failing.Records().size());
    QCOMPARE(Difference(afterWarning, Held(form)), QString());
    QCOMPARE(check.Closes(), 0u);

    form.actOpenFileExecute();
    QCOMPARE(check.Closes(), 1u);
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(form.mtData.State(), TDataSetState::dsBrowse);
    QCOMPARE(StoredDifference(form.mtData, valid), QString());
    const FullReread::TCharts afterValid = Held(form);

    form.mtData.Close();
    QCOMPARE(check.Closes(), 2u);
    // Nothing holds on to the closed table's records: not the charts either.
    QCOMPARE(ColumnBlocks::InUse(), blocksBefore);
    form.mtData.Open();
    for (const TLineSeries* series : ChartSeries(form))
        QCOMPARE(series->Count(), 0u);

    form.actOpenFileExecute();
    QCOMPARE(check.Closes(), 3u);
    QCOMPARE(Difference(afterValid, Held(form)), QString());
    QVERIFY2(check.FirstMismatch().isEmpty(), qPrintable(check.FirstMismatch()));
}

ORLIVEX_TEST_MAIN(TestEquivalence)
#include "tst_equivalence.moc"
