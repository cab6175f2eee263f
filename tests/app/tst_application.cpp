/*
 * Tests the program's application layer: the title taken from the executable's path, the texts of
 * error boxes, how an exception escaping an event handler is reported, that a mouse grab ends
 * before the box shows, what happens when the main window cannot be built, and a menu entry that
 * follows its action. Each reporting test makes a TScriptedDialogHost before acting and compares
 * the message boxes it has recorded. ORLIVEX_TEST_MAIN makes the program's own application object
 * first.
 */
#include "ApplicationTitle.h"
#include "CallHandler.h"
#include "EAbort.h"
#include "EInOutError.h"
#include "ErrorBoxTexts.h"
#include "OrlivexTestMain.h"
#include "TActionLink.h"
#include "TApplication.h"
#include "TScriptedDialogHost.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

using TThrow = std::function<void()>;
using Icon = TDialogHost::TMessageIcon;

// An error that the program's default handling keeps quiet about, like EAbort itself.
class EQuietStop : public EAbort {
public:
    // Deriving from EAbort is enough to stay quiet: the "derived from EAbort" row expects no box
    // although the message is not empty.
    EQuietStop() : EAbort("stopped") {}
};

// A window whose stored definition is missing: it cannot be built.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
    // The reported text takes the class name from here: the expected head reads "Exception
    // EResNotFound".
    const char* ClassName() const noexcept override { return "EResNotFound"; }
};
class TUnbuildableForm : public QWidget {
public:
    // Throwing from the constructor means CreateForm never gets an object, which the test checks
    // by the form pointer staying nullptr.
    TUnbuildableForm() { throw EResNotFound("Resource TUnbuildableForm not found"); }
};
class TFormWithoutMemory : public QWidget {
public:
    // A std::bad_alloc is reported under the name EOutOfMemory with the text "Out of memory.".
    TFormWithoutMemory() { throw std::bad_alloc(); }
};

// Counts the requests to let go of the mouse that a window receives.
class TMouseHolder : public QWidget {
public:
    int ungrabRequests = 0;

protected:
    // Counts first, then hands every event to QWidget, so grabbing and ungrabbing still work as
    // usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UngrabMouse) {
            ++ungrabRequests;
        }
        return QWidget::event(event);
    }
};

} // namespace

// QTest data columns and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(TThrow)
Q_DECLARE_METATYPE(TDialogHost::TMessageIcon)

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutablePath_data();
    void titleFromExecutablePath();
    void defaultBoxText_data();
    void defaultBoxText();
    void runTimeErrorText_data();
    void runTimeErrorText();
    void titleAndIconOfThisProgram();
    void escapedErrorIsReported_data();
    void escapedErrorIsReported();
    void mouseCaptureCancelledFirst();
    void mainWindowThatCannotBeBuilt_data();
    void mainWindowThatCannotBeBuilt();
    void menuEntryFollowsItsAction();
};

// The title is the file's name up to its first dot, its first character kept as it is and the rest
// lowered: "SWEEP.EXE" gives "Sweep", "sweepView" gives "sweepview"; dots in folder names are
// ignored.
void TestApplication::titleFromExecutablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("as it is") << "/usr/bin/Orlivex"
                              << "Orlivex";
    QTest::newRow("lower case after the first") << "/opt/sweepView"
                                                << "sweepview";
    QTest::newRow("cut at the first dot") << "/opt/My.Viewer"
                                          << "My";
    QTest::newRow("extension and capitals") << "/mnt/c/Tools/SWEEP.EXE"
                                            << "Sweep";
    QTest::newRow("dots of folders do not count") << "/home/ann.lee/bin/orl"
                                                  << "orl";
    QTest::newRow("letters beyond ASCII") << "/opt/ОБЗОР.bin"
                                          << "Обзор";
    QTest::newRow("no folder") << "Orlivex"
                               << "Orlivex";
}

void TestApplication::titleFromExecutablePath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

// A period is added after a letter, digit, '?' or ':', but not after '.', '!', ')', ',', '-', a
// blank, or to an empty message.
void TestApplication::defaultBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 32"
                           << "I/O error 32.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("colon") << "Reason:"
                           << "Reason:.";
    QTest::newRow("letter beyond ASCII") << "Ошибка"
                                         << "Ошибка.";
    QTest::newRow("period") << "Done."
                            << "Done.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing parenthesis") << "Failed (32)"
                                         << "Failed (32)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::defaultBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(DefaultBoxText(message), text);
}

// Unlike DefaultBoxText, only a final '.' stops the period here: "Stop!" becomes "Stop!.", and an
// empty message leaves just the head and a line break.
void TestApplication::runTimeErrorText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("Exception EResNotFound in module Orlivex at 00000000.\n");
    QTest::newRow("letter") << "Resource TForm1 not found" << head + "Resource TForm1 not found.\n";
    QTest::newRow("period") << "Done." << head + "Done.\n";
    QTest::newRow("exclamation mark") << "Stop!" << head + "Stop!.\n";
    QTest::newRow("closing parenthesis") << "Failed (32)" << head + "Failed (32).\n";
    QTest::newRow("empty") << "" << head + "\n";
}

void TestApplication::runTimeErrorText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(RunTimeErrorText(QStringLiteral("EResNotFound"), QStringLiteral("Orlivex"), message),
             text);
}

// The title comes from the test executable's name and is also Qt's application name; the window
// icon has exactly one size, 32×32, and its picture holds between 2 and 16 distinct pixel values.
void TestApplication::titleAndIconOfThisProgram() {
    TApplication& application = TApplication::Instance();
    QCOMPARE(application.Title(), QStringLiteral("tst_application"));
    QCOMPARE(QCoreApplication::applicationName(), application.Title());

    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage picture = icon.pixmap(32, 32).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    QVERIFY(colours.size() > 1);
    QVERIFY(colours.size() <= 16);
}

// Each row gives the throw, the number of boxes expected and, for one box, its title and text.
// Exceptions with a message get the program's title; a thrown non-exception gets "Application
// Error" and a text naming the type int with an empty message line.
void TestApplication::escapedErrorIsReported_data() {
    QTest::addColumn<TThrow>("raise");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString title = QStringLiteral("tst_application");
    QTest::newRow("our error") << TThrow([] { throw EInOutError("File not found", 2); }) << 1
                               << title << "File not found.";
    QTest::newRow("exhausted memory")
        << TThrow([] { throw std::bad_alloc(); }) << 1 << title << "Out of memory.";
    QTest::newRow("standard library error")
        << TThrow([] { throw std::runtime_error("disk on fire"); }) << 1 << title
        << "disk on fire.";
    QTest::newRow("EAbort") << TThrow([] { throw EAbort(); }) << 0 << QString() << QString();
    QTest::newRow("derived from EAbort")
        << TThrow([] { throw EQuietStop(); }) << 0 << QString() << QString();
    QTest::newRow("not an exception") << TThrow([] { throw 42; }) << 1 << "Application Error"
                                      << "Exception int in module tst_application at 00000000.\n\n";
}

void TestApplication::escapedErrorIsReported() {
    QFETCH(TThrow, raise);
    QFETCH(int, boxes);
    QFETCH(QString, title);
    QFETCH(QString, text);

    TScriptedDialogHost dialogs;
    CallHandler(raise);
    // With no box expected, title and text are not compared.
    QCOMPARE(int(dialogs.messages.size()), boxes);
    if (boxes > 0) {
        QCOMPARE(dialogs.messages[0].icon, Icon::Error);
        QCOMPARE(dialogs.messages[0].title, title);
        QCOMPARE(dialogs.messages[0].text, text);
    }
}

// Grabs the mouse with a shown window, reports an error, and checks that no window held the grab
// while the box was up and that the holder got exactly one ungrab request.
void TestApplication::mouseCaptureCancelledFirst() {
    TMouseHolder holder;
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    // Qt keeps the grab, though offscreen windows cannot pass it on to a window system.
    const char* noPlatformGrab = "This plugin does not support grabbing the mouse";
    QTest::ignoreMessage(QtWarningMsg, noPlatformGrab);
    QTest::ignoreMessage(QtWarningMsg, noPlatformGrab);
    holder.grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), &holder);

    TScriptedDialogHost dialogs;
    // Starts at the holder rather than nullptr, so a callback that never ran makes the check below
    // fail.
    QWidget* grabberWhileBoxShows = &holder;
    dialogs.whileMessageShows = [&](const TScriptedDialogHost::TMessage&) {
        grabberWhileBoxShows = QWidget::mouseGrabber();
    };
    CallHandler([] { throw EInOutError("File not found", 2); });

    QCOMPARE(grabberWhileBoxShows, nullptr);
    QCOMPARE(holder.ungrabRequests, 1);
}

void TestApplication::mainWindowThatCannotBeBuilt_data() {
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<QString>("text");
    QTest::newRow("stored definition missing")
        << false
        << "Exception EResNotFound in module tst_application at 00000000.\n"
           "Resource TUnbuildableForm not found.\n";
    QTest::newRow("memory exhausted")
        << true
        << "Exception EOutOfMemory in module tst_application at 00000000.\nOut of memory.\n";
}

// Whichever constructor throws, CreateForm must leave the pointer null and show one "Application
// Error" box with the run-time error text.
void TestApplication::mainWindowThatCannotBeBuilt() {
    QFETCH(bool, outOfMemory);
    QFETCH(QString, text);

    TScriptedDialogHost dialogs;
    TApplication& application = TApplication::Instance();
    // Both branches store their result here, so one comparison serves either row.
    QWidget* reference = nullptr;
    if (outOfMemory) {
        TFormWithoutMemory* form = nullptr;
        application.CreateForm(form);
        reference = form;
    } else {
        TUnbuildableForm* form = nullptr;
        application.CreateForm(form);
        reference = form;
    }

    QCOMPARE(reference, nullptr);
    QCOMPARE(int(dialogs.messages.size()), 1);
    QCOMPARE(dialogs.messages[0].icon, Icon::Error);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("Application Error"));
    QCOMPARE(dialogs.messages[0].text, text);
    QCOMPARE(application.Run(), 1); // returns at once: there is no window to run
}

// The entry takes the action's text, triggers the action when triggered, and follows later changes
// to its enabled state and text.
void TestApplication::menuEntryFollowsItsAction() {
    QAction action(QStringLiteral("&Открыть"));
    QAction entry;
    new TActionLink(entry, action);
    QCOMPARE(entry.text(), action.text());

    int executed = 0;
    connect(&action, &QAction::triggered, this, [&] { ++executed; });
    entry.trigger();
    QCOMPARE(executed, 1);

    action.setEnabled(false);
    action.setText(QStringLiteral("В&ыход"));
    QVERIFY(!entry.isEnabled());
    QCOMPARE(entry.text(), QStringLiteral("В&ыход"));
    // The entry gets no shortcuts of its own.
    QVERIFY(entry.shortcuts().isEmpty());
}

ORLIVEX_TEST_MAIN(TestApplication)
#include "tst_application.moc"
