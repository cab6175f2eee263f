#pragma once

#include <QString>

#include <memory>

class TForm1;
class TScriptedDialogHost;

// The main window with its six charts, its dialogs answered by a script.
class TViewerUnderTest {
public:
    TViewerUnderTest();
    ~TViewerUnderTest();
    TViewerUnderTest(const TViewerUnderTest&) = delete;
    TViewerUnderTest& operator=(const TViewerUnderTest&) = delete;

    TForm1& Form() const noexcept { return *form_; }
    TScriptedDialogHost& Dialogs() const noexcept { return *dialogs_; }

    // Runs the Open command as the menu does, the file dialog answered with `path`.
    void Open(const QString& path);
    // Every chart holds one point per stored record of the table.
    bool ChartsFollowTable() const;

private:
    std::unique_ptr<TScriptedDialogHost> dialogs_;
    std::unique_ptr<TForm1> form_; // goes first, before the host that it may still call
};
