#include "TApplication.h"

#include "ApplicationTitle.h"
#include "DecimalSeparator.h"
#include "ErrorBoxTexts.h"
#include "TCurrentException.h"
#include "TDialogHost.h"
#include "TWindowSystemStart.h"
#include "WindowIconName.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include <algorithm>

namespace {

// The program's icon, linked into the executable as a resource.
const QString mainIconPath = QStringLiteral(":/MAINICON");

// A window that holds the mouse, such as a chart in the middle of a zoom drag,
// is told to let go before a box takes over the mouse.
void CancelMouseCapture() {
    if (QWidget* g = QWidget::mouseGrabber()) {
        QEvent e(QEvent::UngrabMouse);
        QCoreApplication::sendEvent(g, &e);
        g->releaseMouse();
    }
}

} // namespace

void TApplication::DisableScreenScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); // no factor from the screen's resolution
    qunsetenv("QT_SCALE_FACTOR");              // nor one that the user set for all programs
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_FONT_DPI", "96"); // point sizes as on a screen of 96 pixels per inch
    // Whatever factor the platform might still report is rounded down to a whole one.
    setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

int& TApplication::BeforeQtStarts(int& argc, char** argv) {
    TWindowSystemStart::Watch(argv[0]);
    argc = std::min(argc, 1); // the program's name only
    return argc;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(BeforeQtStarts(argc, argv), argv) {
    TWindowSystemStart::Started();
    title_ = ApplicationTitleFromPath(applicationFilePath());
    // The window system labels the program's task-bar entry with its
    // application name. The display name stays unset, as Qt would add it to
    // every window caption.
    setApplicationName(title_);
    if (QFile::exists(mainIconPath)) {
        setWindowIcon(QIcon(mainIconPath));
    }
}

// The main window goes before the rest of the application object.
TApplication::~TApplication() = default;

TApplication& TApplication::Instance() {
    auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        qFatal("The program's event handlers need the TApplication object");
    }
    return *application;
}

void TApplication::Initialize() {
    ReadDecimalSeparatorFromLocale();
}

int TApplication::Run() {
    if (!mainForm_) {
        return 1; // the run-time error box has told why there is no window
    }
    // The main window stands for the whole program, so it bears the application title where
    // the window system lists the program; its caption stays the window's own.
    SetWindowIconName(*mainForm_, title_);
    mainForm_->show();
    return exec();
}

void TApplication::HandleException() noexcept {
    try {
        CancelMouseCapture();
        const TCurrentException error = TCurrentException::Describe();
        switch (error.kind) {
        case TCurrentException::TKind::Abort:
            break;
        case TCurrentException::TKind::Error:
            DialogHost().ShowMessage(TDialogHost::TMessageIcon::Error, title_,
                                     DefaultBoxText(error.message));
            break;
        case TCurrentException::TKind::Foreign:
            ShowRunTimeError();
            break;
        }
    } catch (...) {
        // Reporting failed as well (memory is exhausted): nothing is left to report with.
    }
}

void TApplication::ShowRunTimeError() noexcept {
    try {
        const TCurrentException error = TCurrentException::Describe();
        const QString module = QFileInfo(applicationFilePath()).fileName();
        DialogHost().ShowMessage(TDialogHost::TMessageIcon::Error,
                                 QStringLiteral("Application Error"),
                                 RunTimeErrorText(error.className, module, error.message));
    } catch (...) {
        // As above: there is no way left to report.
    }
}
