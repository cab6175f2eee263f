#include "BadFiles.h"
#include "OrlivexTestMain.h"
#include "ProcessProbe.h"
#include "TDataSource.h"
#include "TScriptedDialogHost.h"
#include "TUnprivilegedFileAccess.h"
#include "TViewerUnderTest.h"
#include "TWriteLockHolder.h"
#include "Unit1.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Icon = TDialogHost::TMessageIcon;
using TMakeFile = QString (*)(const QDir& folder);

// What else happens while the Open command runs.
enum class TCircumstance {
    None,
    Unprivileged, // the user has no right to read the file
    WriteLockedElsewhere,
    ShrinksToLineEnd,  // as the first record is stored, the file is cut at a line end...
    ShrinksInsideLine, // ...or just after a minus sign, in the middle of a line
    Deleted,           // as the first record is stored, the file is deleted
    ReadFails,         // as the first record is stored, every further read starts to fail
    Grows,             // as the first record is stored, kAddedLines more lines are written
};

const QString invalidFormat = QStringLiteral("Invalid file format");
const QString accessDenied = QStringLiteral("File access denied.");
constexpr int kSomeRecords = -1; // at least one record, and fewer than the file's lines
// The line that the shrinking and failing rows cut: far beyond what one read takes in.
constexpr int kCutLine = BadFiles::kNumberedLines / 2;
constexpr int kAddedLines = 1000;

const QByteArray validSweep = "1 2.000 2.000 35.594 54.196 3.4796 5.485 0.000 90.00\n"
                              "2 2.250 2.250 38.878 57.709 3.4904 5.764 0.000 90.00\n"
                              "3 2.500 2.500 42.384 60.759 3.4822 5.972 0.000 90.00\n";
constexpr std::size_t kValidRecords = 3;

// The reader's descriptor is made to refer to a folder, which no read accepts.
void MakeReadsFail(const QString& path) {
    const int reader = ProcessProbe::DescriptorOf(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (reader >= 0 && folderFd >= 0) {
        ::dup3(folderFd, reader, O_CLOEXEC);
    }
    ::close(folderFd);
}

// The lines that follow the file's last numbered line, as a writer adds them.
void AppendNumberedLines(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::Append)) {
        for (int line = 1; line <= kAddedLines; ++line) {
            file.write(BadFiles::NumberedLine(BadFiles::kNumberedLines + line));
        }
    }
}

// What the circumstance does to the file as the first record is stored.
std::function<void()> ActionAfterFirstRecord(TCircumstance circumstance, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (circumstance) {
    case TCircumstance::ShrinksToLineEnd:
        return [name] {
            (void)!::truncate(name.constData(), BadFiles::NumberedLineStart(kCutLine + 1));
        };
    case TCircumstance::ShrinksInsideLine:
        return [name] {
            (void)!::truncate(name.constData(), BadFiles::NumberedLineStart(kCutLine + 1) +
                                                    BadFiles::NumberedLineSignOffset() + 1);
        };
    case TCircumstance::Deleted:
        return [name] { ::unlink(name.constData()); };
    case TCircumstance::ReadFails:
        return [path] { MakeReadsFail(path); };
    case TCircumstance::Grows:
        return [path] { AppendNumberedLines(path); };
    default:
        return {};
    }
}

} // namespace

Q_DECLARE_METATYPE(TMakeFile)
Q_DECLARE_METATYPE(TCircumstance)
Q_DECLARE_METATYPE(TDataSetState)

// Files that are no sweep results, or that go wrong while they are read,
// handed to the real Open command: the right message, the table and the six
// charts consistent, no descriptor left open, and the window loads a valid
// file next.
class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openCommand_data();
    void openCommand();

private:
    void OpenUnder(TCircumstance circumstance, const QString& path);
    void VerifyLoadsValidFile(const QString& path);

    std::unique_ptr<TViewerUnderTest> viewer_;
};

void TestBadFiles::init() {
    viewer_ = std::make_unique<TViewerUnderTest>();
}

void TestBadFiles::cleanup() {
    viewer_.reset();
}

void TestBadFiles::OpenUnder(TCircumstance circumstance, const QString& path) {
    if (circumstance == TCircumstance::Unprivileged) {
        const TUnprivilegedFileAccess nobody;
        viewer_->Open(path);
        return;
    }
    if (circumstance == TCircumstance::WriteLockedElsewhere) {
        const TWriteLockHolder writer(path);
        QVERIFY(writer.Holds());
        viewer_->Open(path);
        return;
    }
    TDataSource watcher;
    std::function<void()> action = ActionAfterFirstRecord(circumstance, path);
    watcher.OnUpdateData = [&action](TDataSource&) {
        if (action) {
            std::exchange(action, {})();
        }
    };
    watcher.SetDataSet(&viewer_->Form().mtData);
    viewer_->Open(path);
}

void TestBadFiles::VerifyLoadsValidFile(const QString& path) {
    const std::size_t messagesBefore = viewer_->Dialogs().messages.size();
    viewer_->Open(path);
    QCOMPARE(viewer_->Dialogs().messages.size(), messagesBefore);
    QCOMPARE(viewer_->Form().mtData.State(), TDataSetState::dsBrowse);
    QCOMPARE(viewer_->Form().mtData.RecordCount(), kValidRecords);
    QVERIFY(viewer_->ChartsFollowTable());
}

void TestBadFiles::openCommand_data() {
    QTest::addColumn<TMakeFile>("make");
    QTest::addColumn<TCircumstance>("circumstance");
    QTest::addColumn<QString>("message"); // empty: no message at all
    QTest::addColumn<int>("records");
    QTest::addColumn<TDataSetState>("state");
    // The peak memory allowed per byte of the file; 0: unchecked.
    QTest::addColumn<double>("peakPerByte");
    QTest::addColumn<bool>("nullRecords"); // every stored record holds nine null fields

    using namespace BadFiles;
    using C = TCircumstance;
    const auto browse = TDataSetState::dsBrowse;
    const auto insert = TDataSetState::dsInsert;
    const int valid = int(kValidRecords); // a refused file leaves the valid one loaded before it
    const auto row = [](const char* name, TMakeFile make, C circumstance, const QString& message,
                        int records, TDataSetState state, double peakPerByte = 0,
                        bool nullRecords = false) {
        QTest::newRow(name) << make << circumstance << message << records << state << peakPerByte
                            << nullRecords;
    };

    // Not a sweep at all: the first line fails, and nothing is stored.
    row("random bytes", RandomBytes, C::None, invalidFormat, 0, insert);
    row("executable", Executable, C::None, invalidFormat, 0, insert);
    row("Windows-1251 text", Windows1251Text, C::None, invalidFormat, 0, insert);
    row("UTF-8 Cyrillic text", Utf8Text, C::None, invalidFormat, 0, insert);
    row("UTF-16 text", Utf16Text, C::None, invalidFormat, 0, insert);
    // NULs are empty space: one line that holds no number, one record of nulls.
    row("NUL bytes", NulBytes, C::None, {}, 1, browse, 0, true);
    // Huge lines arrive whole. Growing the line's buffer by doubling takes up to
    // twice the line while the last copy is made; nothing else may copy it.
    row("100 MB line of digits without line end", HugeLineOfDigits, C::None, invalidFormat, 0,
        insert, 2.0);
    row("100 MB line of blanks", HugeLineOfBlanks, C::None, {}, 1, browse, 2.0, true);
    row("a million empty lines", ManyEmptyLines, C::None, {}, kManyEmptyLines, browse, 0, true);
    row("line of 100000 numbers", LineOfManyNumbers, C::None, invalidFormat, 0, insert);
    row("number of 10000 digits", LongNumberInRange, C::None, {}, 1, browse);
    row("number of 10000 digits beyond a double", LongNumberBeyondRange, C::None, invalidFormat, 0,
        insert);
    row("exponent of 10000 digits", LongExponentInRange, C::None, {}, 1, browse);
    row("exponent of 10000 digits beyond a double", LongExponentBeyondRange, C::None, invalidFormat,
        0, insert);
    // Refused at once by the default exception box; the table keeps what it had.
    row("folder", Folder, C::None, accessDenied, valid, browse);
    row("FIFO without a writer", FifoWithoutWriter, C::None, accessDenied, valid, browse);
    row("socket", Socket, C::None, accessDenied, valid, browse);
    row("/dev/zero", DeviceOfZeros, C::None, accessDenied, valid, browse);
    // A file of the kernel's that passes for a regular one: its size tells
    // nothing, and the reading ends where it passes the size.
    row("/proc/self/pagemap", KernelFileWithoutEnd, C::None, invalidFormat, 0, browse);
    row("symbolic link to /proc/self/pagemap", LinkToKernelFileWithoutEnd, C::None, invalidFormat,
        0, browse);
    row("no read permission", UnreadableFile, C::Unprivileged, accessDenied, valid, browse);
    row("held open for writing elsewhere", NumberedLines, C::WriteLockedElsewhere,
        QStringLiteral("I/O error %1.").arg(EAGAIN), valid, browse);
    // Trouble while the file is read: what was read before it stays.
    row("shrinks to a line end while read", NumberedLines, C::ShrinksToLineEnd, {}, kCutLine,
        browse);
    row("shrinks inside a line while read", NumberedLines, C::ShrinksInsideLine, invalidFormat,
        kCutLine, insert);
    row("deleted while read", NumberedLines, C::Deleted, {}, kNumberedLines, browse);
    row("grows while read", NumberedLines, C::Grows, {}, kNumberedLines + kAddedLines, browse);
    row("read error while read", NumberedLines, C::ReadFails, invalidFormat, kSomeRecords, browse);
}

void TestBadFiles::openCommand() {
    QFETCH(TMakeFile, make);
    QFETCH(TCircumstance, circumstance);
    QFETCH(QString, message);
    QFETCH(int, records);
    QFETCH(TDataSetState, state);
    QFETCH(double, peakPerByte);
    QFETCH(bool, nullRecords);

    QTemporaryDir folder;
    const QDir dir(folder.path());
    QFile valid(dir.filePath(QStringLiteral("valid.txt")));
    QVERIFY(valid.open(QIODevice::WriteOnly) && valid.write(validSweep) == validSweep.size());
    valid.close();
    VerifyLoadsValidFile(valid.fileName());
    const QString path = make(dir);
    const qint64 fileBytes = QFileInfo(path).size();

    ProcessProbe::ResetPeakResident();
    const std::size_t residentBefore = ProcessProbe::PeakResidentBytes();
    OpenUnder(circumstance, path);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::size_t peakGrowth = ProcessProbe::PeakResidentBytes() - residentBefore;

    if (message.isEmpty()) {
        QCOMPARE(int(viewer_->Dialogs().messages.size()), 0);
    } else {
        QCOMPARE(int(viewer_->Dialogs().messages.size()), 1);
        const TScriptedDialogHost::TMessage& shown = viewer_->Dialogs().messages.front();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.icon, message == invalidFormat ? Icon::Warning : Icon::Error);
    }
    TMemTable& table = viewer_->Form().mtData;
    if (records == kSomeRecords) {
        QVERIFY(table.RecordCount() > 0 && table.RecordCount() < BadFiles::kNumberedLines);
    } else {
        QCOMPARE(table.RecordCount(), std::size_t(records));
    }
    QCOMPARE(table.State(), state);
    QVERIFY(viewer_->ChartsFollowTable());
    for (std::size_t record = 0; nullRecords && record < table.RecordCount(); ++record) {
        for (int field = 0; field < table.FieldCount(); ++field) {
            QVERIFY(table.StoredIsNull(record, field));
        }
    }
    if (circumstance != TCircumstance::None && table.RecordCount() != kValidRecords) {
        // The numbered lines' records are the file's first lines, in order.
        QCOMPARE(table.StoredAsFloat(table.RecordCount() - 1, 0), double(table.RecordCount()));
    }
    QCOMPARE(ProcessProbe::DescriptorsInto(folder.path()), QStringList());
    if (peakPerByte > 0 && !ProcessProbe::kUnderAddressSanitizer) {
        QVERIFY2(double(peakGrowth) <= peakPerByte * double(fileBytes),
                 qPrintable(QStringLiteral("peak %1 MB for a file of %2 MB")
                                .arg(peakGrowth >> 20)
                                .arg(fileBytes >> 20)));
    }

    VerifyLoadsValidFile(valid.fileName());
}

ORLIVEX_TEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
