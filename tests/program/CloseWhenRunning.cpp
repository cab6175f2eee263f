// Built into the program for the test of its ending: once the message loop
// runs, the main window is closed the way ORLIVEX_TEST_CLOSE_BY names, "exit"
// for the Exit command or "close box" for a close request of the window system.
// Any message box goes to the standard output, where the test reads it.
#include "TPrintingDialogHost.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

TPrintingDialogHost printedBoxes;

// Exit code 2 tells the test that the window was not showing.
void CloseWhenRunning() {
    QTimer::singleShot(0, [] {
        if (Form1 == nullptr || !Form1->isVisible()) {
            QCoreApplication::exit(2);
        } else if (qgetenv("ORLIVEX_TEST_CLOSE_BY") == "exit") {
            Form1->actExit->trigger();
        } else {
            Form1->close();
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseWhenRunning)
