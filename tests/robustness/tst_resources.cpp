#include "BadFiles.h"
#include "OrlivexTestMain.h"
#include "ProcessProbe.h"
#include "TAddressSpaceLimit.h"
#include "TScriptedDialogHost.h"
#include "TViewerUnderTest.h"
#include "Unit1.h"

#include <QTemporaryDir>

#include <memory>

namespace {

using TMakeFile = QString (*)(const QDir& folder);

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr int kLinesBeforeHugeLine = 1000;

QString LinesThenHugeLine(const QDir& folder) {
    return BadFiles::NumberedLinesThen(folder, kLinesBeforeHugeLine, 256 * kMegabyte);
}

// Their records alone take more than twice the headroom below, whatever memory
// the process already holds in reserve.
constexpr int kManyLines = 2'000'000;

QString ManyLines(const QDir& folder) {
    return BadFiles::NumberedLinesThen(folder, kManyLines, 0);
}

QString EmptyFile(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("empty.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(TMakeFile)

// What a load may take of the machine: exhausted memory is reported like any
// other failure, and whatever a load took is given back by the next one.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exhaustedMemoryWarns_data();
    void exhaustedMemoryWarns();
    void loadsGiveMemoryBack_data();
    void loadsGiveMemoryBack();

private:
    std::unique_ptr<TViewerUnderTest> viewer_;
};

void TestResources::init() {
    viewer_ = std::make_unique<TViewerUnderTest>();
}

void TestResources::cleanup() {
    viewer_.reset();
}

void TestResources::exhaustedMemoryWarns_data() {
    QTest::addColumn<TMakeFile>("make");
    QTest::addColumn<int>("records"); // 0: some, fewer than the file's lines

    QTest::newRow("while a line is read") << TMakeFile(LinesThenHugeLine) << kLinesBeforeHugeLine;
    QTest::newRow("while records are stored") << TMakeFile(ManyLines) << 0;
}

void TestResources::exhaustedMemoryWarns() {
    if (ProcessProbe::kUnderAddressSanitizer) {
        QSKIP("the address sanitizer's allocator ends the process when memory runs out");
    }
    QFETCH(TMakeFile, make);
    QFETCH(int, records);
    QTemporaryDir folder;
    const QString path = make(QDir(folder.path()));
    {
        const TAddressSpaceLimit limit(64 * kMegabyte);
        QVERIFY(limit.Applied());
        viewer_->Open(path);
    }

    QCOMPARE(int(viewer_->Dialogs().messages.size()), 1);
    QCOMPARE(viewer_->Dialogs().messages.front().text, QStringLiteral("Invalid file format"));
    const std::size_t stored = viewer_->Form().mtData.RecordCount();
    if (records > 0) {
        QCOMPARE(stored, std::size_t(records));
    } else {
        QVERIFY(stored > 0 && stored < std::size_t(kManyLines));
    }
    // The next load, with memory to spare again, is whole.
    viewer_->Open(BadFiles::NumberedLinesThen(QDir(folder.path()), 10, 0));
    QCOMPARE(int(viewer_->Dialogs().messages.size()), 1);
    QCOMPARE(viewer_->Form().mtData.RecordCount(), std::size_t{10});
    QVERIFY(viewer_->ChartsFollowTable());
}

void TestResources::loadsGiveMemoryBack_data() {
    QTest::addColumn<TMakeFile>("make");
    QTest::newRow("many lines") << TMakeFile(BadFiles::NumberedLines);
    QTest::newRow("100 MB line") << TMakeFile(BadFiles::HugeLineOfBlanks);
}

// Loaded again and again, a large file takes no more each time, and an empty
// file afterwards leaves the heap as it was before the first.
void TestResources::loadsGiveMemoryBack() {
    QFETCH(TMakeFile, make);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString large = make(dir);
    const QString empty = EmptyFile(dir);
    viewer_->Open(empty);
    const std::size_t before = ProcessProbe::AllocatedBytes();

    viewer_->Open(large);
    const std::size_t afterFirst = ProcessProbe::AllocatedBytes();
    for (int load = 0; load < 3; ++load) {
        viewer_->Open(large);
    }
    QVERIFY(ProcessProbe::AllocatedBytes() <= afterFirst + kMegabyte);
    viewer_->Open(empty);

    QCOMPARE(int(viewer_->Dialogs().messages.size()), 0);
    const std::size_t after = ProcessProbe::AllocatedBytes();
    QVERIFY2(after <= before + kMegabyte,
             qPrintable(QStringLiteral("%1 MB more on the heap").arg((after - before) >> 20)));
}

ORLIVEX_TEST_MAIN(TestResources)
#include "tst_resources.moc"
