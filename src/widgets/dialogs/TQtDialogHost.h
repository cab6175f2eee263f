#pragma once

#include "TDialogHost.h"

// The dialogs as the user sees them: Qt's file dialog and message boxes, modal
// to the whole program.
class TQtDialogHost : public TDialogHost {
public:
    std::optional<QString> ChooseFileToOpen(const QString& fileName) override;
    void ShowMessage(TMessageIcon icon, const QString& title, const QString& text) override;
};
