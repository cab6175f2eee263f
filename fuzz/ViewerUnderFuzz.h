#pragma once

#include "MemoryFile.h"
#include "ReferenceLoad.h"

#include <memory>
#include <string_view>

class TApplication;
class TForm1;
class TLineSeries;
class TScriptedDialogHost;

// The whole program under a fuzz target: the application object and the main
// window with its six charts, built once on Qt's offscreen platform. Each
// input is loaded through the window's real Open command, the file dialog
// answered with a file holding the input, and what the command left behind is
// checked against the reference; any difference aborts, which libFuzzer reports.
class TViewerUnderFuzz {
public:
    TViewerUnderFuzz();
    ~TViewerUnderFuzz();
    TViewerUnderFuzz(const TViewerUnderFuzz&) = delete;
    TViewerUnderFuzz& operator=(const TViewerUnderFuzz&) = delete;

    // Loads `bytes` as a sweep results file with `separator` as the user's
    // decimal separator, and checks the table, the charts and the messages.
    void LoadAndCheck(std::string_view bytes, char separator);

private:
    void CheckMessages(const TReferenceLoad& expected) const;
    void CheckTable(const TReferenceLoad& expected) const;
    void CheckSeries(const TLineSeries& series, int yField) const;
    void CheckFileClosed() const;

    std::unique_ptr<TApplication> application_;
    std::unique_ptr<TScriptedDialogHost> dialogs_;
    std::unique_ptr<TForm1> form_;
    TMemoryFile input_;
};
