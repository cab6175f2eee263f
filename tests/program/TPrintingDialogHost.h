#pragma once

#include "TDialogHost.h"

#include <cstdio>

// Prints every message box to the standard output instead of showing it (the
// title, then the text), so that a test can read the boxes of a program it
// runs. A file dialog is cancelled.
class TPrintingDialogHost : public TDialogHost {
public:
    TPrintingDialogHost() { SetDialogHost(this); }
    ~TPrintingDialogHost() override { SetDialogHost(nullptr); }

    std::optional<QString> ChooseFileToOpen(const QString&) override { return std::nullopt; }

    void ShowMessage(TMessageIcon, const QString& title, const QString& text) override {
        std::fputs(qPrintable(title + u'\n' + text), stdout);
        std::fflush(stdout);
    }
};
