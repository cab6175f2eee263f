#pragma once

#include "TMemoryReserve.h"

#include <QApplication>
#include <QString>

#include <cstddef>
#include <memory>

// The application object: the application title and icon, the main window,
// the message loop, and the default handling of an error that escapes an event
// handler (the default exception box), after which the program runs on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    // Call before the application object exists. Positions, sizes and font
    // heights are screen pixels, the same on every screen: Qt 6 has no switch
    // for this, so the scaling is turned off through its environment.
    static void DisableScreenScaling();

    // The program takes no command-line arguments: Qt is shown only the
    // program's name, so none of its own options takes effect either.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The application object; the program has exactly one.
    static TApplication& Instance();

    // Made from the executable's file name; the task-bar label and the title of
    // the default exception box.
    const QString& Title() const noexcept { return title_; }

    // Reads the user's number settings.
    void Initialize();
    // Builds the main window and sets `reference` to it. A window that cannot be
    // built is reported in the run-time error box, `reference` stays null, and
    // Run() then ends the program with exit code 1.
    template <class TForm> void CreateForm(TForm*& reference);
    // Shows the main window and runs the message loop until the window is
    // closed; the exit code of the program.
    int Run();

    // The default exception box for the exception being handled: nothing for
    // EAbort, the run-time error box for an object that is not an exception.
    // Call only inside a catch block; it never raises.
    void HandleException() noexcept;

private:
    // Enough to show a message box and the file dialog, with its worker thread's stack.
    static constexpr std::size_t kMemoryReserveBytes = 64 * 1024 * 1024;

    // Runs before Qt's own application object is made: Qt is shown only the
    // program's name, and its connection to the window system is watched.
    static int& BeforeQtStarts(int& argc, char** argv);
    void ShowRunTimeError() noexcept;

    QString title_;
    TMemoryReserve memoryReserve_{kMemoryReserveBytes};
    std::unique_ptr<QWidget> mainForm_;
};

template <class TForm> void TApplication::CreateForm(TForm*& reference) {
    try {
        auto form = std::make_unique<TForm>();
        reference = form.get();
        mainForm_ = std::move(form);
    } catch (...) {
        reference = nullptr;
        ShowRunTimeError();
    }
}
