#include "BadFiles.h"
#include "OrlivexTestMain.h"
#include "TAddressSpaceLimit.h"
#include "TMemoryReserve.h"
#include "TScriptedDialogHost.h"
#include "TViewerUnderTest.h"
#include "Unit1.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

namespace {

using TMakeFile = QString (*)(const QDir& folder);

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr int kLinesBeforeHugeLine = 1000;
constexpr int kSmallFileLines = 10;

QString LinesThenHugeLine(const QDir& folder) {
    return BadFiles::NumberedLinesThen(folder, kLinesBeforeHugeLine, 256 * kMegabyte);
}

// Their records alone take more than the headroom of either limit below,
// whatever memory the process already holds in reserve.
constexpr int kManyLines = 3'000'000;

QString ManyLines(const QDir& folder) {
    return BadFiles::NumberedLinesThen(folder, kManyLines, 0);
}

// A small valid sweep, in a folder of its own beside the large file.
QString SmallFile(const QDir& folder) {
    folder.mkdir(QStringLiteral("small"));
    return BadFiles::NumberedLinesThen(QDir(folder.filePath(QStringLiteral("small"))),
                                       kSmallFileLines, 0);
}

// Whether `window` could be painted now, as the window system would show it.
bool Paints(QWidget& window) {
    window.show();
    const QPixmap picture = window.grab();
    window.hide();
    return !picture.isNull();
}

bool PaintsMessageBox(const TScriptedDialogHost::TMessage& message) {
    QMessageBox box(QMessageBox::Warning, message.title, message.text, QMessageBox::Ok);
    return Paints(box);
}

bool PaintsFileDialog() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return Paints(dialog);
}

} // namespace

Q_DECLARE_METATYPE(TMakeFile)

// A load that exhausts the memory: it is reported like any other failure,
// the records read before stay, and the program stays usable. Not built with
// the address sanitizer, whose allocator ends the process when memory runs out.
class TestOutOfMemory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exhaustedMemoryWarns_data();
    void exhaustedMemoryWarns();
    void usableAfterExhaustedMemory();

private:
    std::unique_ptr<TViewerUnderTest> viewer_;
};

void TestOutOfMemory::init() {
    viewer_ = std::make_unique<TViewerUnderTest>();
}

void TestOutOfMemory::cleanup() {
    viewer_.reset();
}

void TestOutOfMemory::exhaustedMemoryWarns_data() {
    QTest::addColumn<TMakeFile>("make");
    QTest::addColumn<int>("records"); // 0: some, fewer than the file's lines

    QTest::newRow("while a line is read") << TMakeFile(LinesThenHugeLine) << kLinesBeforeHugeLine;
    QTest::newRow("while records are stored") << TMakeFile(ManyLines) << 0;
}

void TestOutOfMemory::exhaustedMemoryWarns() {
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
    viewer_->Open(BadFiles::NumberedLinesThen(QDir(folder.path()), kSmallFileLines, 0));
    QCOMPARE(int(viewer_->Dialogs().messages.size()), 1);
    QCOMPARE(viewer_->Form().mtData.RecordCount(), std::size_t{kSmallFileLines});
    QVERIFY(viewer_->ChartsFollowTable());
}

// With the memory still as short as the load left it, the warning box, the
// main window and the next Open command's dialog are painted, and the next
// load is whole. Each load is made twice, so that memory runs out again
// after it was once handed back.
void TestOutOfMemory::usableAfterExhaustedMemory() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString large = ManyLines(dir);
    const QString small = SmallFile(dir);
    QList<bool> painted;
    QList<bool> reserveHeld; // while each warning shows, and after each small load
    TScriptedDialogHost& dialogs = viewer_->Dialogs();
    dialogs.whileMessageShows = [&painted, &reserveHeld](const auto& message) {
        reserveHeld << TMemoryReserve::Held();
        // Painting with the reserve still held and no memory left could hang
        // rather than fail: the comparison below tells what went wrong.
        painted << (!reserveHeld.back() && PaintsMessageBox(message));
    };
    dialogs.whileFileDialogShows = [&painted] { painted << PaintsFileDialog(); };
    bool windowPainted = true;
    {
        const TAddressSpaceLimit limit(192 * kMegabyte);
        QVERIFY(limit.Applied());
        for (int round = 0; round < 2; ++round) {
            viewer_->Open(large);
            windowPainted = windowPainted && Paints(viewer_->Form());
            viewer_->Open(small);
            reserveHeld << TMemoryReserve::Held();
        }
    }

    QCOMPARE(painted, QList<bool>(6, true)); // file dialog, warning box, file dialog, twice over
    // Handed back when memory ran out, taken again once the large table was emptied.
    QCOMPARE(reserveHeld, (QList<bool>{false, true, false, true}));
    QVERIFY(windowPainted);
    QCOMPARE(int(dialogs.messages.size()), 2);
    QCOMPARE(viewer_->Form().mtData.RecordCount(), std::size_t{kSmallFileLines});
    QVERIFY(viewer_->ChartsFollowTable());
}

ORLIVEX_TEST_MAIN(TestOutOfMemory)
#include "tst_outofmemory.moc"
