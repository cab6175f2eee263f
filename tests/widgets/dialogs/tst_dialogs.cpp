/*
 * Tests the Qt dialog host, the open dialog and dialog placement by driving real modal dialogs.
 * `WhenShown` queues an answer with a zero timer before the blocking host call is made. That timer
 * fires inside the dialog's own event loop, finds the active modal widget and acts on it. The
 * helpers install a translator for a scope and watch a folder through inotify. The translator
 * marks every text it translates, and the watch proves the file dialog reads none of the files it
 * lists.
 */
#include "TDialogPlacement.h"
#include "TOpenDialog.h"
#include "TQtDialogHost.h"
#include "TQtTranslator.h"
#include "TScriptedDialogHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TDismiss = std::function<void(QMessageBox&)>;

// Runs `answer` on the modal dialog of type T as soon as it shows. A dialog
// that is still open afterwards (a check failed) is rejected, so that the
// test never waits for a person.
template <class T> void WhenShown(std::function<void(T&)> answer) {
    // The call that shows the dialog blocks, so the answer must be queued first; a zero timer runs
    // only once the modal dialog's event loop is spinning.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A failed check returns only from this lambda, so the rejection below still closes a
        // dialog left open.
        QVERIFY2(dialog != nullptr, "the dialog did not show");
        answer(*dialog);
        if (dialog->isVisible()) {
            // The call goes through `QDialog`, because the dialog classes narrow their access to
            // it.
            static_cast<QDialog*>(dialog)->reject();
        }
    });
}

QLineEdit& NameBox(QFileDialog& dialog) {
    // The name box is found by its object name. A missing box stops the whole run instead of
    // returning a reference to nothing.
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox == nullptr) {
        qFatal("the file dialog has no name box");
    }
    return *nameBox;
}

// A translator that changes every text it is asked for, to show which texts
// would follow the language of Qt's own texts.
class TEveryTextTranslated : public QTranslator {
public:
    // It reports that it holds texts even though it loads no file, so it is always consulted.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        // The prefix makes every translated text differ from its source, so any text that passed
        // through translation fails an exact comparison.
        return QStringLiteral("<translated>") + QString::fromUtf8(sourceText);
    }
};

// Installs a translator for as long as it lives.
class TInstalledTranslator {
public:
    explicit TInstalledTranslator(QTranslator& translator) : translator_(translator) {
        QCoreApplication::installTranslator(&translator_);
    }
    ~TInstalledTranslator() { QCoreApplication::removeTranslator(&translator_); }
    TInstalledTranslator(const TInstalledTranslator&) = delete;
    TInstalledTranslator& operator=(const TInstalledTranslator&) = delete;

private:
    // The translator must outlive this object, which removes it again on destruction.
    QTranslator& translator_;
};

// Watches a folder for any of its files being opened or read.
class TFileReadWatch {
public:
    explicit TFileReadWatch(const QString& folder)
        : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // `IN_OPEN | IN_ACCESS` reports each open and read of an entry in the folder.
        if (watch_ < 0 || inotify_add_watch(watch_, QFile::encodeName(folder).constData(),
                                            IN_OPEN | IN_ACCESS) < 0) {
            qFatal("inotify is not available");
        }
    }
    ~TFileReadWatch() { ::close(watch_); }
    TFileReadWatch(const TFileReadWatch&) = delete;
    TFileReadWatch& operator=(const TFileReadWatch&) = delete;

    // The names of the files opened or read so far (the folder's own listing aside).
    QStringList FilesTouched() const {
        QStringList names;
        // The buffer is aligned so that it can be read as `inotify_event` records in place.
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        // The loop ends when no event is left, which makes `read` fail at once on the nonblocking
        // descriptor.
        while ((length = ::read(watch_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events about the watched folder itself carry no name (`len` 0) and are skipped.
                if (event->len > 0) {
                    names << QFile::decodeName(event->name);
                }
                // Each record is a header followed by `len` bytes of name, so this steps to the
                // next record.
                at += sizeof(inotify_event) + event->len;
            }
        }
        // One file can raise both an open and a read event.
        names.removeDuplicates();
        return names;
    }

private:
    int watch_;
};

} // namespace

// Lets both types be data columns for `QFETCH`.
Q_DECLARE_METATYPE(TDialogHost::TMessageIcon)
Q_DECLARE_METATYPE(TDismiss)

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void fileDialogAcceptsNameThatDoesNotExist();
    void fileDialogCancelled();
    void messageBoxEndsBy_data();
    void messageBoxEndsBy();
    void openDialogKeepsNameChosenLast();
    void fileDialogOffersPathChosenLast_data();
    void fileDialogOffersPathChosenLast();
    void fileDialogPosition_data();
    void fileDialogPosition();
    void fileDialogOnMonitorOfActiveWindow_data();
    void fileDialogOnMonitorOfActiveWindow();
    void fileDialogNeverReadsListedFiles();
    void fileDialogInUserLanguage_data();
    void fileDialogInUserLanguage();
};

void TestDialogs::fileDialogAcceptsNameThatDoesNotExist() {
    QTemporaryDir folder;
    const QString offered = folder.filePath(QStringLiteral("chosen-last.txt"));
    const QString typed = folder.filePath(QStringLiteral("no-such-file.txt"));
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // `AnyFile` mode accepts a name that does not exist; the dialog starts with the offered
        // path selected.
        QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.selectedFiles(), QStringList{offered});
        dialog.selectFile(typed);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog narrows its access
    });
    TQtDialogHost host;
    const std::optional<QString> chosen = host.ChooseFileToOpen(offered);
    QVERIFY(chosen);
    QCOMPARE(*chosen, typed);
}

void TestDialogs::fileDialogCancelled() {
    WhenShown<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
    TQtDialogHost host;
    // A rejected dialog yields no path.
    QVERIFY(!host.ChooseFileToOpen(QString()));
}

void TestDialogs::messageBoxEndsBy_data() {
    using Icon = TDialogHost::TMessageIcon;
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<TDismiss>("dismiss");

    // Builds a dismissal that sends one key to the box.
    const auto press = [](Qt::Key key) {
        return TDismiss([key](QMessageBox& box) { QTest::keyClick(&box, key); });
    };
    // Each row pairs a host icon with the icon shown: Warning with Warning and Error with
    // Critical. Each row also ends the box in a different way.
    QTest::newRow("Enter") << Icon::Warning << "Warning"
                           << "Invalid file format" << QMessageBox::Warning
                           << press(Qt::Key_Return);
    QTest::newRow("Esc") << Icon::Error << "Orlivex"
                         << "File not found." << QMessageBox::Critical << press(Qt::Key_Escape);
    QTest::newRow("close box") << Icon::Warning << "Warning"
                               << "Invalid file format" << QMessageBox::Warning
                               << TDismiss([](QMessageBox& box) { box.close(); });
    // The trailing blank lines must reach the box unchanged.
    QTest::newRow("click on OK") << Icon::Error << "Application Error"
                                 << "Exception int in module Orlivex at 00000000.\n\n"
                                 << QMessageBox::Critical << TDismiss([](QMessageBox& box) {
                                        QTest::mouseClick(box.button(QMessageBox::Ok),
                                                          Qt::LeftButton);
                                    });
}

void TestDialogs::messageBoxEndsBy() {
    QFETCH(TDialogHost::TMessageIcon, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(TDismiss, dismiss);

    // The box's texts are fixed, whatever language Qt's own texts are in.
    TEveryTextTranslated translator;
    // The box's title, text and OK button must still read as given, even though every translation
    // is marked.
    TInstalledTranslator installed(translator);
    // This stays false if a check returns early or if the dismissal leaves the box visible.
    bool ended = false;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QCOMPARE(box.icon(), shownIcon);
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.standardButton(box.buttons().constFirst()), QMessageBox::Ok);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        dismiss(box);
        ended = !box.isVisible();
    });
    // Blocks until the box is closed.
    TQtDialogHost().ShowMessage(icon, title, text);
    QVERIFY(ended);
}

void TestDialogs::openDialogKeepsNameChosenLast() {
    TScriptedDialogHost host;
    // The first dialog is answered with a path and the second is cancelled.
    host.fileAnswers = {QStringLiteral("/data/sweep.txt"), std::nullopt};
    TOpenDialog dialog;

    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName(), QStringLiteral("/data/sweep.txt"));
    // A cancelled dialog returns false and keeps the name chosen before. The second dialog was
    // offered that name, while the first was offered an empty one.
    QVERIFY(!dialog.Execute());
    QCOMPARE(dialog.FileName(), QStringLiteral("/data/sweep.txt"));
    QCOMPARE(host.offeredFileNames, (QStringList{QString(), QStringLiteral("/data/sweep.txt")}));
}

void TestDialogs::fileDialogOffersPathChosenLast_data() {
    QTest::addColumn<QString>("nameInFolder");
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("file that exists") << "sweep.txt" << true;
    QTest::newRow("file that does not exist") << "missing.txt" << true;
    // The folder is missing in this row, so the dialog's directory is not checked.
    QTest::newRow("folder that does not exist") << "missing-folder/y.txt" << false;
}

// The name box holds the whole path chosen last, and Enter opens that very
// path, also when its folder does not exist.
void TestDialogs::fileDialogOffersPathChosenLast() {
    QFETCH(QString, nameInFolder);
    QFETCH(bool, folderExists);
    QTemporaryDir folder;
    // Creates `sweep.txt` so that the first row offers a file that exists.
    QFile sweep(folder.filePath(QStringLiteral("sweep.txt")));
    QVERIFY(sweep.open(QIODevice::WriteOnly));
    sweep.close();
    const QString offered = folder.filePath(nameInFolder);

    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(NameBox(dialog).text(), offered);
        if (folderExists) {
            QCOMPARE(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
        }
        // Return in the name box accepts whatever path it holds.
        QTest::keyClick(&NameBox(dialog), Qt::Key_Return);
    });
    TQtDialogHost host;
    const std::optional<QString> chosen = host.ChooseFileToOpen(offered);
    QVERIFY(chosen);
    QCOMPARE(*chosen, offered);
}

void TestDialogs::fileDialogPosition_data() {
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("position");
    // The frame is centred across and a third of the free space sits above it: (1280 - 640) / 2 =
    // 320 and (1024 - 412) / 3 = 204.
    QTest::newRow("monitor at the origin")
        << QRect(0, 0, 1280, 1024) << QSize(640, 412) << QPoint(320, 204);
    // Offsets are added: 1280 + 640 = 1920 and 100 + 668 / 3 gives 322.
    QTest::newRow("offset monitor")
        << QRect(1280, 100, 1920, 1080) << QSize(640, 412) << QPoint(1920, 322);
    QTest::newRow("free space not divisible")
        << QRect(0, 0, 1281, 1026) << QSize(640, 412) << QPoint(320, 204);
    // Free space can be negative, and the division truncates toward zero: -40 / 2 = -20 and -112 /
    // 3 gives -37.
    QTest::newRow("dialog larger than the monitor")
        << QRect(0, 0, 600, 300) << QSize(640, 412) << QPoint(-20, -37);
}

void TestDialogs::fileDialogPosition() {
    QFETCH(QRect, monitor);
    QFETCH(QSize, frame);
    QFETCH(QPoint, position);
    QCOMPARE(TDialogPlacement::FramePosition(monitor, frame), position);
}

void TestDialogs::fileDialogOnMonitorOfActiveWindow_data() {
    // The monitors are those of two-monitors.json.
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QString>("monitor");
    QTest::newRow("left monitor") << QRect(100, 150, 400, 300) << "left";
    QTest::newRow("right monitor") << QRect(2000, 600, 400, 300) << "right";
}

void TestDialogs::fileDialogOnMonitorOfActiveWindow() {
    QFETCH(QRect, window);
    QFETCH(QString, monitor);
    // The test needs exactly two screens.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QWidget activeWindow;
    activeWindow.setGeometry(window);
    activeWindow.show();
    // The window must be active, because the dialog follows the monitor of the active window.
    QVERIFY(QTest::qWaitForWindowActive(&activeWindow));
    QCOMPARE(activeWindow.screen()->name(), monitor);

    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        const QRect frame = dialog.frameGeometry();
        QCOMPARE(dialog.screen()->name(), monitor);
        // The frame sits where `FramePosition` places it on that monitor.
        QCOMPARE(frame.topLeft(),
                 TDialogPlacement::FramePosition(dialog.screen()->geometry(), frame.size()));
        static_cast<QDialog&>(dialog).reject();
    });
    TQtDialogHost().ChooseFileToOpen(QString());
}

// Listing a folder must not read its files: reading one may never end (a
// pipe without a writer, /proc/kmsg), and the dialog would hang.
void TestDialogs::fileDialogNeverReadsListedFiles() {
    QTemporaryDir folder;
    QFile document(folder.filePath(QStringLiteral("document")));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("%PDF-1.4\n"); // a type that only the content tells
    document.close();
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    // A pipe with no writer, which would block anyone who opened it for reading.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // A link to the pipe, so following links must not read it either.
    QCOMPARE(::symlink(pipe.constData(), QFile::encodeName(folder.filePath("link")).constData()),
             0);
    // The watch starts after the files are written, so creating them is not counted.
    const TFileReadWatch watch(folder.path());

    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        const auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model != nullptr);
        // In `QFileSystemModel`, column 2 holds each entry's type.
        constexpr int typeColumn = 2;
        for (const char* name : {"document", "pipe", "link"}) {
            const QModelIndex type = model->index(folder.filePath(name), typeColumn);
            // The model fills in the background, so the check retries until a type shows; the name
            // labels the failure.
            QTRY_VERIFY2(!type.data().toString().isEmpty(), name);
            QVERIFY(!model->fileIcon(type.siblingAtColumn(0)).isNull());
        }
        static_cast<QDialog&>(dialog).reject();
    });
    TQtDialogHost().ChooseFileToOpen(folder.filePath(QStringLiteral("document")));
    // Listing with types and icons opened and read none of the folder's files.
    QCOMPARE(watch.FilesTouched(), QStringList());
}

void TestDialogs::fileDialogInUserLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<QString>("cancel");
    // The Russian row expects the dialog's title, name label and Cancel button in Russian; the C
    // row expects English.
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "Открыть"
                             << "&Имя файла:"
                             << "Отмена";
    QTest::newRow("C") << QLocale::c() << "Open"
                       << "File &name:"
                       << "Cancel";
}

void TestDialogs::fileDialogInUserLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, nameLabel);
    QFETCH(QString, cancel);
    // The translator for the locale is installed before the dialog is created, so its texts are
    // already translated.
    TQtTranslator translator(locale);
    TInstalledTranslator installed(translator);

    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), nameLabel);
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
                 cancel);
        static_cast<QDialog&>(dialog).reject();
    });
    TQtDialogHost().ChooseFileToOpen(QString());
}

// Creates the application object that the widgets need.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
