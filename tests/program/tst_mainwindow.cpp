/*
 * Tests the main window TForm1 through Qt Test, with a fresh form and TScriptedDialogHost made by
 * init for every test function and data row. The checks cover the window's frame, fonts and
 * widgets, the six chart pages and their series, Ctrl+Tab paging, the File menu, the access keys
 * and the lack of shortcut keys, which commands stay available, and closing. Loading goes through
 * Open, which queues the file dialog's answer on the host before it triggers actOpenFile.
 * Table-driven tests get their rows from the matching _data function, and the custom column types
 * are registered as metatypes below.
 */
#include "OrlivexTestMain.h"
#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <QDockWidget>
#include <QFontInfo>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include <functional>
#include <memory>
#include <optional>

namespace {

using TSeriesMember = TLineSeries* TForm1::*;
using TBringAbout = std::function<void(TForm1&, TScriptedDialogHost&)>;
using TClose = std::function<void(TForm1&)>;

// Joins the fixtures folder's program subfolder and a Latin-1 file name, so
// Fixture("five-lines.txt") ends in "/program/five-lines.txt".
QString Fixture(const char* name) {
    return QStringLiteral(ORLIVEX_FIXTURES_DIR "/program/") + QString::fromLatin1(name);
}

// The answer is queued before the trigger so the command finds it when it asks for a file; an
// empty optional is the answer the "cancelled Open" row gives.
void Open(TForm1& form, TScriptedDialogHost& dialogs, const std::optional<QString>& path) {
    dialogs.fileAnswers.push_back(path);
    form.actOpenFile->trigger();
}

// Types a character with its key, as a keyboard layout that has it does.
void Type(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    // The key code and the text travel separately, so a Cyrillic letter arrives as its code point
    // (0x041E) with the matching text ("о").
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), text, modifiers);
}

} // namespace

// QTest::addColumn and QFETCH can carry only registered metatypes, so the member pointer, the
// pointer style and both std::function types need these declarations.
Q_DECLARE_METATYPE(TSeriesMember)
Q_DECLARE_METATYPE(TPointerStyle)
Q_DECLARE_METATYPE(TBringAbout)
Q_DECLARE_METATYPE(TClose)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowSettings();
    void pages_data();
    void pages();
    void pageControlFillsWindow_data();
    void pageControlFillsWindow();
    void firstPageAtStart();
    void ctrlTabCyclesPages_data();
    void ctrlTabCyclesPages();
    void menu();
    void noShortcutKeys();
    void accessKeys_data();
    void accessKeys();
    void commandsAlwaysAvailable_data();
    void commandsAlwaysAvailable();
    void exitClosesWithoutQuestion_data();
    void exitClosesWithoutQuestion();

private:
    void ShowActive();

    // cleanup resets the form before the dialog host, the reverse of init's order.
    std::unique_ptr<TScriptedDialogHost> dialogs_;
    std::unique_ptr<TForm1> form_;
};

void TestMainWindow::initTestCase() {
    // The windows of these tests come and go; how closing the window ends the
    // program is tested on the program itself.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

// Runs before every test function and every data row, so no form state or queued dialog answer
// carries over between rows.
void TestMainWindow::init() {
    dialogs_ = std::make_unique<TScriptedDialogHost>();
    form_ = std::make_unique<TForm1>();
}

void TestMainWindow::cleanup() {
    form_.reset();
    dialogs_.reset();
}

// Key events and focus checks need a window that has the focus, so tests that send keys or read
// focusWidget call this first.
void TestMainWindow::ShowActive() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestMainWindow::windowSettings() {
    ShowActive();
    TForm1& form = *form_;
    // Two title parts with exactly 28 spaces between them.
    QCOMPARE(form.windowTitle(), QStringLiteral("Orlivex (by Quenbrik)") + QString(28, u' ') +
                                     QStringLiteral("Русская версия 0.1 Vastrel-Morhane"));
    // The stored size is the outer one, with the frame that the platform draws.
    QCOMPARE(form.frameGeometry(), QRect(252, 110, 639, 453));
    // Masking with all four hints and comparing to the same mask checks that each is set, whatever
    // other flags the window has.
    const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    QCOMPARE(form.windowFlags() & buttons, buttons);
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // QWIDGETSIZE_MAX on both axes means the window has no maximum size.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(form.backgroundRole(), QPalette::Button);

    // This test runs with QT_SCALE_FACTOR=2 and QT_FONT_DPI=144 in its
    // environment: neither may scale the window.
    QCOMPARE(form.devicePixelRatio(), 1.0);
    // Eleven pixels under a scale factor of 2 means the font size does not follow the scaling.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(QFontInfo(form.font()).styleHint(), QFont::SansSerif);
    QCOMPARE(QFontInfo(form.PC->tabBar()->font()).pixelSize(), 11);
    // Eight points become 11 pixels only at the 96-dpi rate (8 × 96 / 72 ≈ 10.7); at
    // QT_FONT_DPI=144 they would be 16, so this checks that the environment's font DPI did not
    // take hold.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Liberation Sans"), 8)).pixelSize(), 11);

    QCOMPARE(form.centralWidget(), form.PC);
    QCOMPARE(form.menuWidget(), form.MainMenu1);
    // A non-native menu bar is a widget inside the window, which the geometry check in
    // pageControlFillsWindow relies on.
    QVERIFY(!form.MainMenu1->isNativeMenuBar());
    // The menu bar keeps the system's menu font.
    const QFont menuFont = QApplication::font(form.MainMenu1);
    QCOMPARE(form.MainMenu1->font().family(), menuFont.family());
    QCOMPARE(form.MainMenu1->font().pointSizeF(), menuFont.pointSizeF());
    // The window has no status bar, tool bar or dock widget anywhere among its children.
    QVERIFY(form.findChildren<QStatusBar*>().isEmpty());
    QVERIFY(form.findChildren<QToolBar*>().isEmpty());
    QVERIFY(form.findChildren<QDockWidget*>().isEmpty());
    // The keyboard focus starts in the page control.
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on the tab widget itself or on any widget inside it.
    QVERIFY(focus == form.PC || form.PC->isAncestorOf(focus));
}

// One row per page, index 0 to 5 in tab order, each naming the page, its chart, its axis settings
// and the series drawn on it.
void TestMainWindow::pages_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("leftAxisTitle");
    QTest::addColumn<double>("leftAxisIncrement");
    QTest::addColumn<TSeriesMember>("series");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<TPointerStyle>("pointer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("yField");

    using enum TPointerStyle;
    // Only the SWR page uses Series1 and a nonzero left-axis increment (0.1); the other rows use
    // LineSeries1 to LineSeries5 with 0.0.
    QTest::newRow("SWR") << 0 << "tsSWR"
                         << "КСВ"
                         << "chSWR"
                         << "Коэффициент стоячей волны" << 0.1 << &TForm1::Series1
                         << QColor(255, 0, 0) << psRectangle << "КСВ"
                         << "SWR";
    QTest::newRow("R") << 1 << "tsR"
                       << "R"
                       << "DBChart1"
                       << "Активная часть R входного импеданса" << 0.0 << &TForm1::LineSeries1
                       << QColor(255, 0, 0) << psRectangle << "R"
                       << "R";
    QTest::newRow("jX") << 2 << "tsjX"
                        << "jX"
                        << "DBChart2"
                        << "Реактивная часть jX входного импеданса" << 0.0 << &TForm1::LineSeries2
                        << QColor(0, 128, 255) << psRectangle << "jX"
                        << "jX";
    QTest::newRow("gain") << 3 << "tsGain"
                          << "Усиление Ga"
                          << "DBChart3"
                          << "Усиление Ga" << 0.0 << &TForm1::LineSeries3 << QColor(0, 128, 64)
                          << psDiamond << "Gain"
                          << "Ga";
    // The series titles of the F/B and elevation rows are "R", not their captions; the rows hold
    // them as they stand.
    QTest::newRow("F/B") << 4 << "tsFB"
                         << "F/B"
                         << "DBChart4"
                         << "Отношение излучений вперёд-назад" << 0.0 << &TForm1::LineSeries4
                         << QColor(0, 0, 255) << psDiamond << "R"
                         << "FB";
    QTest::newRow("elevation") << 5 << "tsElevation"
                               << "Зенитный угол"
                               << "DBChart5"
                               << "Зенитный угол максимума излучения" << 0.0 << &TForm1::LineSeries5
                               << QColor(255, 0, 128) << psStar << "R"
                               << "Elevation";
}

void TestMainWindow::pages() {
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(QString, caption);
    QFETCH(QString, chart);
    QFETCH(QString, leftAxisTitle);
    QFETCH(double, leftAxisIncrement);
    QFETCH(TSeriesMember, series);
    QFETCH(QColor, color);
    QFETCH(TPointerStyle, pointer);
    QFETCH(QString, title);
    QFETCH(QString, yField);

    TForm1& form = *form_;
    // Every row checks that there are six pages with the tabs on top, whichever page it is about.
    QCOMPARE(form.PC->count(), 6);
    QCOMPARE(form.PC->tabPosition(), QTabWidget::North);
    QCOMPARE(form.PC->widget(index)->objectName(), sheet);
    QCOMPARE(form.PC->tabText(index), caption);
    QVERIFY(form.PC->tabIcon(index).isNull());

    const auto* page = form.PC->widget(index);
    // findChildren searches the whole subtree, so exactly one chart must sit anywhere inside the
    // page.
    const auto charts = page->findChildren<TDBChart*>();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0]->objectName(), chart);
    QCOMPARE(charts[0]->leftAxisTitle(), leftAxisTitle);
    QCOMPARE(charts[0]->bottomAxisTitle(), QStringLiteral("Параметр, который изменялся в Tarvelo"));
    QCOMPARE(charts[0]->leftAxisIncrement(), leftAxisIncrement);

    // The row's member pointer picks that page's series from the form, e.g. &TForm1::LineSeries3
    // for the gain page.
    const TLineSeries& curve = *(form.*series);
    QCOMPARE(curve.SeriesColor, color);
    QCOMPARE(curve.PointerStyle, pointer);
    QCOMPARE(QString::fromStdString(curve.Title), title);
    // Every series reads from the one table mtData, with "height" as x and the row's field as y.
    QCOMPARE(curve.DataSource, &form.mtData);
    QCOMPARE(QString::fromStdString(curve.XValueSource), QStringLiteral("height"));
    QCOMPARE(QString::fromStdString(curve.YValueSource), yField);
}

// The stored size, one below it and one above it, so a fixed layout fails at least one row.
void TestMainWindow::pageControlFillsWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("as stored") << QSize(639, 453);
    QTest::newRow("small") << QSize(260, 160);
    QTest::newRow("large") << QSize(1500, 1000);
}

// Each page is made current in turn so that its chart has been laid out before it is measured.
void TestMainWindow::pageControlFillsWindow() {
    QFETCH(QSize, size);
    ShowActive();
    TForm1& form = *form_;
    form.resize(size);
    for (int index = 0; index < form.PC->count(); ++index) {
        form.PC->setCurrentIndex(index);
        QWidget* page = form.PC->currentWidget();
        QWidget* chart = page->findChild<TDBChart*>();
        // QRect::bottom() is inclusive, so the tab widget starts one pixel below the menu bar
        // (menu bottom 20 gives y 21) and reaches the last pixel row and column; QTRY_ waits for
        // the layout that follows the resize.
        QTRY_COMPARE(form.PC->geometry(), QRect(QPoint(0, form.MainMenu1->geometry().bottom() + 1),
                                                QPoint(form.width() - 1, form.height() - 1)));
        // The chart covers the whole page, page->rect() being the page's own coordinates from (0,
        // 0).
        QTRY_COMPARE(chart->geometry(), page->rect());
    }
}

// Runs without showing the window; FormCreate is called again after another page was chosen, so
// this checks that it chooses the SWR page itself rather than keeping the current one.
void TestMainWindow::firstPageAtStart() {
    TForm1& form = *form_;
    QCOMPARE(form.PC->currentWidget(), form.tsSWR);
    form.PC->setCurrentWidget(form.tsElevation);
    form.FormCreate();
    QCOMPARE(form.PC->currentWidget(), form.tsSWR);
    // isVisibleTo answers for a hidden window, judging only the pages' own visibility relative to
    // the form.
    QVERIFY(form.tsSWR->isVisibleTo(&form));
    QVERIFY(!form.tsElevation->isVisibleTo(&form));
}

// Two rows step inside the range, and two wrap around: Ctrl+Tab on page 5 goes to 0, and
// Ctrl+Shift+Tab on page 0 goes to 5.
void TestMainWindow::ctrlTabCyclesPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("to");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab to the next page") << 2 << int(Qt::Key_Tab) << ctrl << 3;
    QTest::newRow("Ctrl+Tab on the last page") << 5 << int(Qt::Key_Tab) << ctrl << 0;
    // With Shift held, Tab arrives as Key_Backtab, so the row sends that key with both modifiers.
    QTest::newRow("Ctrl+Shift+Tab to the previous page")
        << 3 << int(Qt::Key_Backtab) << ctrlShift << 2;
    QTest::newRow("Ctrl+Shift+Tab on the first page")
        << 0 << int(Qt::Key_Backtab) << ctrlShift << 5;
}

void TestMainWindow::ctrlTabCyclesPages() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, to);
    ShowActive();
    form_->PC->setCurrentIndex(from);
    // The key goes to whatever widget holds the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(form_->PC->currentIndex(), to);
}

void TestMainWindow::menu() {
    TForm1& form = *form_;
    // The menu bar holds only the File menu, and that menu holds Open, a separator and Exit in
    // that order.
    QCOMPARE(form.MainMenu1->actions(), QList<QAction*>{form.miFile->menuAction()});
    QCOMPARE(form.miFile->title(), QStringLiteral("&Файл"));
    QCOMPARE(form.miFile->actions(), (QList<QAction*>{form.Open1, form.N1, form.Exit1}));
    QVERIFY(form.N1->isSeparator());
    QCOMPARE(form.Open1->text(), QStringLiteral("&Открыть"));
    QCOMPARE(form.Exit1->text(), QStringLiteral("В&ыход"));
    // The action list holds the two commands separately from the menu items, with the same texts
    // and the same access keys after the ampersands.
    QCOMPARE(form.ActionList1->actions(), (QList<QAction*>{form.actOpenFile, form.actExit}));
    QCOMPARE(form.actOpenFile->text(), QStringLiteral("&Открыть"));
    QCOMPARE(form.actExit->text(), QStringLiteral("В&ыход"));
}

void TestMainWindow::noShortcutKeys() {
    ShowActive();
    TForm1& form = *form_;
    // The failure message names the action, so a failing run shows which command has a shortcut.
    for (const QAction* action : form.findChildren<QAction*>()) {
        QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
    }
    // With the menu closed no key runs a command; Alt+F is not the File menu's key.
    QWidget* focus = QApplication::focusWidget();
    // These are the usual shortcuts for open and quit, Alt+F, and Alt with each item's Cyrillic
    // access letter; with the menu closed, none may act.
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
    Type(focus, 0x041E, QStringLiteral("о"), Qt::AltModifier);
    Type(focus, 0x042B, QStringLiteral("ы"), Qt::AltModifier);
    // Nothing happened: the menu stayed closed, no file dialog was offered and the window is still
    // shown.
    QVERIFY(!form.miFile->isVisible());
    QVERIFY(dialogs_->offeredFileNames.isEmpty());
    QVERIFY(form.isVisible());
}

// Latin O looks like the Cyrillic О of "&Открыть" but is another key, so it must choose nothing.
void TestMainWindow::accessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("exits");
    QTest::newRow("Cyrillic О chooses Open") << 0x041E << "о" << true << false;
    QTest::newRow("Latin O chooses nothing") << int(Qt::Key_O) << "o" << false << false;
    QTest::newRow("ы chooses Exit") << 0x042B << "ы" << false << true;
}

void TestMainWindow::accessKeys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, opens);
    QFETCH(bool, exits);
    ShowActive();
    TForm1& form = *form_;

    // Alt with the Cyrillic Ф opens the File menu, whose title is "&Файл"; the menu is shown
    // asynchronously, hence QTRY_VERIFY.
    Type(QApplication::focusWidget(), 0x0424, QStringLiteral("ф"), Qt::AltModifier);
    QTRY_VERIFY(form.miFile->isVisible());
    // The item's letter goes to the open menu itself, not to the window.
    Type(form.miFile, key, text);

    // Choosing Open offers exactly one file dialog, and choosing Exit hides the window.
    QCOMPARE(dialogs_->offeredFileNames.size(), opens ? 1 : 0);
    QCOMPARE(form.isVisible(), !exits);
}

// Each row brings the form into one state before the commands are checked: untouched, after a
// load, after a cancelled dialog, and after a warning about a bad file.
void TestMainWindow::commandsAlwaysAvailable_data() {
    QTest::addColumn<TBringAbout>("bringAbout");
    QTest::newRow("at start") << TBringAbout([](TForm1&, TScriptedDialogHost&) {});
    QTest::newRow("after a load") << TBringAbout([](TForm1& form, TScriptedDialogHost& dialogs) {
        Open(form, dialogs, Fixture("five-lines.txt"));
    });
    QTest::newRow("after a cancelled Open")
        << TBringAbout([](TForm1& form, TScriptedDialogHost& dialogs) { Open(form, dialogs, {}); });
    QTest::newRow("after the warning")
        << TBringAbout([](TForm1& form, TScriptedDialogHost& dialogs) {
               Open(form, dialogs, Fixture("bad-third-of-five.txt"));
               // Checks that the bad file did raise its single warning, so the row really reaches
               // the state after it.
               QCOMPARE(int(dialogs.messages.size()), 1);
           });
}

void TestMainWindow::commandsAlwaysAvailable() {
    QFETCH(TBringAbout, bringAbout);
    TForm1& form = *form_;
    bringAbout(form, *dialogs_);
    // Both the action-list commands and the menu items must stay enabled and visible in every
    // state.
    for (const QAction* command : {form.actOpenFile, form.actExit, form.Open1, form.Exit1}) {
        QVERIFY2(command->isEnabled() && command->isVisible(), qPrintable(command->objectName()));
    }
}

// The Exit command and closing the window directly must behave alike.
void TestMainWindow::exitClosesWithoutQuestion_data() {
    QTest::addColumn<TClose>("close");
    QTest::newRow("Exit command") << TClose([](TForm1& form) { form.actExit->trigger(); });
    QTest::newRow("close box") << TClose([](TForm1& form) { form.close(); });
}

void TestMainWindow::exitClosesWithoutQuestion() {
    QFETCH(TClose, close);
    ShowActive();
    // A file is loaded first, so closing happens with data in the table and must still ask
    // nothing.
    Open(*form_, *dialogs_, Fixture("five-lines.txt"));
    close(*form_);
    QVERIFY(!form_->isVisible());
    // No message box appeared and the window is hidden.
    QVERIFY(dialogs_->messages.empty());
}

ORLIVEX_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
