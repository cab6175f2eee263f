/*
 * Tests TForm1's Open command by answering its file dialog through TScriptedDialogHost and
 * checking what reaches the table mtData, the series, the shown messages and the process's open
 * files. lineToFields writes one line into a temporary file and runs it under each decimal
 * separator, while sweepFile and the later tests use whole fixture files. A good file leaves every
 * record stored and the table browsing; a bad line stops the reading, shows one warning and leaves
 * its partly filled record pending in insert state. Holds compares StoredRecord or PendingRecord
 * bit for bit with the expected values, and every test function gets a fresh form and dialog host
 * from init.
 */
#include "DecimalSeparator.h"
#include "OrlivexTestMain.h"
#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace {

using Icon = TDialogHost::TMessageIcon;

// Joins the fixtures folder's program subfolder and a Latin-1 file name.
QString Fixture(const char* name) {
    return QStringLiteral(ORLIVEX_FIXTURES_DIR "/program/") + QString::fromLatin1(name);
}

// Whether this process holds `path` open, as its descriptors show.
bool HeldOpen(const QString& path) {
    // The descriptor links in /proc/self/fd point at resolved paths, so the wanted path is made
    // canonical before comparing.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    // The descriptor entries are symbolic links, and some point at sockets or pipes, which
    // QDir::System admits alongside Files.
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext()) {
        if (QFile::symLinkTarget(descriptors.next()) == wanted) {
            return true;
        }
    }
    return false;
}

// The nine fields of a stored record, or of the record being filled while the
// table is in insert state: a value, or nothing for a null field.
using TRecord = std::vector<std::optional<double>>;

// Reads the nine fields of a stored row; a null field becomes std::nullopt, any other its float
// value.
TRecord StoredRecord(const TMemTable& table, std::size_t record) {
    TRecord fields;
    for (int field = 0; field < 9; ++field) {
        fields.push_back(table.StoredIsNull(record, field)
                             ? std::nullopt
                             : std::optional<double>(table.StoredAsFloat(record, field)));
    }
    return fields;
}

// Reads the current field buffer rather than a stored row, which is where a record that was never
// posted still waits.
TRecord PendingRecord(TMemTable& table) {
    TRecord fields;
    for (int field = 0; field < 9; ++field) {
        const TFloatField& value = table.Fields(field);
        fields.push_back(value.IsNull() ? std::nullopt : std::optional<double>(value.AsFloat()));
    }
    return fields;
}

// The record holds `values` bit for bit in its first fields and nulls after them.
bool Holds(const TRecord& record, const QList<double>& values) {
    // Comparing the bit patterns tells -0.0 from 0.0, which rows such as "-." and "-1e-400" need;
    // Holds(r, {3, 3.0}) wants fields 0 and 1 equal to 3 and fields 2 to 8 null.
    for (int field = 0; field < 9; ++field) {
        const bool expected = field < values.size();
        if (record[field].has_value() != expected ||
            (expected && std::bit_cast<std::uint64_t>(*record[field]) !=
                             std::bit_cast<std::uint64_t>(values[field]))) {
            return false;
        }
    }
    return true;
}

// The nine fields of the last line of five-lines.txt, expected whenever that file has been loaded
// in full.
const QList<double> fiveLinesLast{5, 4.0, 4.0, 52.5, 4.25, 1.275, 6.35, 2.5, 70.0};

} // namespace

// Registered so that the table state can be a data column in sweepFile_data.
Q_DECLARE_METATYPE(TDataSetState)

class TestOpenCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineToFields_data();
    void lineToFields();
    void sweepFile_data();
    void sweepFile();
    void badLineWarnsOnceWhileTheFileIsOpen();
    void warningThenValidFile();
    void warningThenCancelledDialog();
    void openFailure_data();
    void openFailure();
    void activePageStays();

private:
    // Runs the Open command as the menu does, the file dialog answered with `path`
    // (nothing: Cancel).
    void Open(const std::optional<QString>& path);

    // cleanup resets the form before the dialog host, the reverse of init's order.
    std::unique_ptr<TScriptedDialogHost> dialogs_;
    std::unique_ptr<TForm1> form_;
};

void TestOpenCommand::init() {
    dialogs_ = std::make_unique<TScriptedDialogHost>();
    form_ = std::make_unique<TForm1>();
}

void TestOpenCommand::cleanup() {
    form_.reset();
    dialogs_.reset();
}

// The answer is queued before the trigger so the command finds it when it shows the file dialog.
void TestOpenCommand::Open(const std::optional<QString>& path) {
    dialogs_->fileAnswers.push_back(path);
    form_->actOpenFile->trigger();
}

void TestOpenCommand::lineToFields_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<bool>("returns");

    // `separators` lists the decimal separators that the row runs with.
    const auto row = [](const char* name, const QByteArray& line, std::string_view separators,
                        const QList<double>& stored, bool returns) {
        for (const char separator : separators) {
            // One row per separator, named with it, so "empty line" becomes "empty line [.]" and
            // "empty line [,]".
            QTest::addRow("%s [%c]", name, separator) << line << separator << stored << returns;
        }
    };
    const std::string_view any = ".,";
    const QList<double> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QByteArray nineNumbers = "1 2 3 4 5 6 7 8 9";

    row("empty line", "", any, {}, true);
    row("blanks around a tab", "  \t  ", any, {}, true);
    row("three numbers", "1 2 3", any, {1, 2, 3}, true);
    row("runs of blanks", "  1   2.5   -3e2  ", any, {1, 2.5, -300}, true);
    row("nine numbers", nineNumbers, any, nine, true);
    // A tenth number fails the line, but the nine read before it stay in the pending record.
    row("tenth number", nineNumbers + " 10", any, nine, false);
    row("tenth word", nineNumbers + " x", any, nine, false);
    row("tab after the ninth", nineNumbers + " \t", any, nine, true);
    // By these rows a tab may stand only where nothing but blanks follows it and no digit touches
    // it; otherwise the line fails, keeping the numbers read before the one the tab spoils.
    row("tab inside the only number", "1\t2", any, {}, false);
    row("tab ending the second number", "1 2\t", any, {1}, false);
    row("tab after the last blank", "1 2 \t", any, {1, 2}, true);
    row("tab alone between blanks", "1 \t 2", any, {1}, false);
    row("tab before the first number", "\t1 2", any, {}, false);
    // A comma is a decimal mark only under a comma locale, while a point is read under either
    // separator; "1,000" under a point locale fails with nothing kept.
    row("locale's comma", "1,5 2", ",", {1.5, 2}, true);
    row("comma without the locale", "1,5 2", ".", {}, false);
    row("point beside a comma locale", "1.000", ",", {1}, true);
    row("comma as thousands mark", "1,000", ".", {}, false);
    // A lone point reads as 0, "5." as 5, ".5" as 0.5 and "-." as negative zero.
    row("points alone and at the ends", ". 5. .5 -.", any, {0, 5, 0.5, -0.0}, true);
    row("sign alone", "+", any, {}, false);
    // An exponent mark with no digits after it is dropped ("5E" is 5, "1e" is 1), and leading
    // zeros in an exponent count for nothing ("1E0002" is 100).
    row("exponents", "5E 5e-1 1E+2 1e 1E0002", any, {5, 0.5, 100, 1, 100}, true);
    // Each of these tokens fails the line with nothing kept.
    for (const char* bad : {"1..2", "1.2.3", "--1", "+-1", "1e5e3", "0x10", "INF", "NAN"}) {
        row(bad, bad, any, {}, false);
    }
    // The whole line is read, however far apart its numbers stand.
    row("253 blanks", "7" + QByteArray(253, ' ') + "567", any, {7, 567}, true);
    row("254 blanks", "7" + QByteArray(254, ' ') + "-5", any, {7, -5}, true);
    row("255 blanks", "7" + QByteArray(255, ' ') + "567", any, {7, 567}, true);
    row("tenth number 300 blanks away", nineNumbers + QByteArray(300, ' ') + "10", any, nine,
        false);
    // A NUL is no part of a number, and a value beyond a double is none either.
    row("NUL inside a number",
        QByteArray("12\0"
                   "34",
                   5),
        any, {}, false);
    // 1e309 exceeds the largest double, so the line fails after keeping 1.
    row("beyond the largest double", "1 1e309", any, {1}, false);
    // Values too small for a double become zeros that keep their signs, and the line is still
    // valid.
    row("below the smallest double", "1e-400 -1e-400", any, {0.0, -0.0}, true);
}

void TestOpenCommand::lineToFields() {
    QFETCH(QByteArray, line);
    QFETCH(char, separator);
    QFETCH(QList<double>, stored);
    QFETCH(bool, returns);

    // The folder and the file in it are removed when folder leaves scope at the end of the row.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("line.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line + '\n');
    file.close();
    // The user's locale has the separator by the time the file is chosen.
    dialogs_->whileFileDialogShows = [separator] { SetDecimalSeparator(separator); };

    Open(file.fileName());

    TMemTable& table = form_->mtData;
    // A valid line gives one stored record and no message; a failing one gives one warning, no
    // stored record, and the table left in insert state with the values read so far.
    if (returns) {
        QCOMPARE(int(dialogs_->messages.size()), 0);
        QCOMPARE(table.RecordCount(), std::size_t{1});
        QVERIFY(Holds(StoredRecord(table, 0), stored));
    } else {
        QCOMPARE(int(dialogs_->messages.size()), 1);
        QCOMPARE(table.RecordCount(), std::size_t{0});
        QCOMPARE(table.State(), TDataSetState::dsInsert);
        QVERIFY(Holds(PendingRecord(table), stored));
    }
}

void TestOpenCommand::sweepFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<TDataSetState>("state");
    QTest::addColumn<QList<double>>("lastRecord");

    const auto browse = TDataSetState::dsBrowse;
    QTest::newRow("five valid lines")
        << Fixture("five-lines.txt") << 5 << 0 << browse << fiveLinesLast;
    // A Ctrl-Z at the start of the fourth line ends the reading quietly after three records.
    QTest::newRow("Ctrl-Z starts the fourth of six lines")
        << Fixture("ctrl-z-starts-fourth-of-six.txt") << 3 << 0 << browse
        << QList<double>{3, 3.0, 3.0, 43.5, -2.25, 1.525, 5.85, 1.5, 78.0};
    // A Ctrl-Z inside the third line still stores that line's first three numbers as a third
    // record.
    QTest::newRow("Ctrl-Z inside the third of five lines")
        << Fixture("ctrl-z-inside-third-of-five.txt") << 3 << 0 << browse
        << QList<double>{3, 3.0, 3.0};
    // A CR alone does not end a line, so the file reads as one record.
    QTest::newRow("lines ended by CR alone are one line")
        << Fixture("cr-line-ends.txt") << 1 << 0 << browse << QList<double>{1, 2, 34, 5, 6};
    // A byte-order mark makes the first line invalid: one warning, nothing stored and the table
    // left in insert state.
    QTest::newRow("byte-order mark")
        << Fixture("byte-order-mark.txt") << 0 << 1 << TDataSetState::dsInsert << QList<double>{};
    // An empty file stores nothing and raises no warning.
    QTest::newRow("empty file") << Fixture("empty.txt") << 0 << 0 << browse << QList<double>{};
}

void TestOpenCommand::sweepFile() {
    QFETCH(QString, path);
    QFETCH(int, records);
    QFETCH(int, warnings);
    QFETCH(TDataSetState, state);
    QFETCH(QList<double>, lastRecord);

    Open(path);

    TMemTable& table = form_->mtData;
    QCOMPARE(int(table.RecordCount()), records);
    QCOMPARE(int(dialogs_->messages.size()), warnings);
    QCOMPARE(table.State(), state);
    if (records > 0) {
        // Only the last stored record is checked, at index records - 1.
        QVERIFY(Holds(StoredRecord(table, records - 1), lastRecord));
    }
    // Series1 gets one point for each stored record.
    QCOMPARE(int(form_->Series1->Count()), records);
    // Whatever the outcome, the file is closed once the command ends.
    QVERIFY(!HeldOpen(path));
}

void TestOpenCommand::badLineWarnsOnceWhileTheFileIsOpen() {
    const QString path = Fixture("bad-third-of-five.txt");
    bool heldOpen = false;
    std::size_t recordsWhileWarning = 0;
    std::size_t pointsWhileWarning = 0;
    // Samples the state while the warning is up, since afterwards the file is closed and the
    // counts could change.
    dialogs_->whileMessageShows = [&](const TScriptedDialogHost::TMessage&) {
        heldOpen = HeldOpen(path);
        recordsWhileWarning = form_->mtData.RecordCount();
        pointsWhileWarning = form_->LineSeries5->Count();
    };

    Open(path);

    QCOMPARE(int(dialogs_->messages.size()), 1);
    QCOMPARE(dialogs_->messages[0].icon, Icon::Warning);
    QCOMPARE(dialogs_->messages[0].title, QStringLiteral("Warning"));
    QCOMPARE(dialogs_->messages[0].text, QStringLiteral("Invalid file format"));
    QVERIFY(heldOpen);
    QVERIFY(!HeldOpen(path));
    // The two good lines were stored, and plotted on LineSeries5, before the warning appeared.
    QCOMPARE(recordsWhileWarning, std::size_t{2});
    QCOMPARE(pointsWhileWarning, std::size_t{2});
    // Lines four and five were never read; the third line's record waits unstored.
    TMemTable& table = form_->mtData;
    QCOMPARE(table.RecordCount(), std::size_t{2});
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // The third line's first two numbers wait in the pending record.
    QVERIFY(Holds(PendingRecord(table), {3, 3.0}));
}

void TestOpenCommand::warningThenValidFile() {
    Open(Fixture("bad-third-of-five.txt"));
    // The valid file is read in full after the warning, leaving three records in browse state,
    // with 4.0 as the first field of its first record and no second message.
    Open(Fixture("three-lines.txt"));

    TMemTable& table = form_->mtData;
    QCOMPARE(int(dialogs_->messages.size()), 1);
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(table.RecordCount(), std::size_t{3});
    QCOMPARE(table.StoredAsFloat(0, 0), 4.0);
    QCOMPARE(int(form_->Series1->Count()), 3);
}

void TestOpenCommand::warningThenCancelledDialog() {
    Open(Fixture("bad-third-of-five.txt"));
    // A cancelled dialog changes nothing: the table stays as the bad file left it, two records and
    // the pending third, still in insert state.
    Open(std::nullopt);

    TMemTable& table = form_->mtData;
    QCOMPARE(int(dialogs_->messages.size()), 1);
    QCOMPARE(table.RecordCount(), std::size_t{2});
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    QVERIFY(Holds(PendingRecord(table), {3, 3.0}));
    QCOMPARE(int(form_->Series1->Count()), 2);
}

void TestOpenCommand::openFailure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Each failure to open shows its own error text.
    QTest::newRow("file does not exist") << "missing.txt"
                                         << "File not found.";
    QTest::newRow("folder does not exist") << "no-folder/missing.txt"
                                           << "Invalid filename.";
    QTest::newRow("a folder") << "."
                              << "File access denied.";
}

void TestOpenCommand::openFailure() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTemporaryDir folder;
    // cleanPath turns the "." row into the temporary folder itself, so that row opens a folder.
    const QString path = QDir::cleanPath(folder.filePath(name));
    // A valid file is loaded first so the failure can be shown to leave its data untouched.
    Open(Fixture("five-lines.txt"));

    Open(path);

    QCOMPARE(int(dialogs_->messages.size()), 1);
    // The error box uses the Error icon and the application's title, unlike the bad-line warning.
    QCOMPARE(dialogs_->messages[0].icon, Icon::Error);
    QCOMPARE(dialogs_->messages[0].title, TApplication::Instance().Title());
    QCOMPARE(dialogs_->messages[0].text, text);
    TMemTable& table = form_->mtData;
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QVERIFY(Holds(StoredRecord(table, table.RecordCount() - 1), fiveLinesLast));
    // The dialog keeps the failed name, and the next file dialog offers it as its starting name.
    QCOMPARE(form_->OD.FileName(), path);
    // The window goes on working, and the next choice starts from the failed name.
    Open(Fixture("three-lines.txt"));
    QCOMPARE(dialogs_->offeredFileNames.last(), path);
    QCOMPARE(table.RecordCount(), std::size_t{3});
}

void TestOpenCommand::activePageStays() {
    // Loading a file leaves the current page as it is; the page chosen here is not the first one.
    form_->PC->setCurrentWidget(form_->tsFB);
    Open(Fixture("five-lines.txt"));
    QCOMPARE(form_->PC->currentWidget(), form_->tsFB);
}

ORLIVEX_TEST_MAIN(TestOpenCommand)
#include "tst_opencommand.moc"
