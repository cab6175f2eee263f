/*
 * Keeps the chosen name only on success, so a cancelled dialog leaves the last name offered.
 */
#include "TOpenDialog.h"

#include "TDialogHost.h"

#include <utility>

bool TOpenDialog::Execute() {
    std::optional<QString> chosen = DialogHost().ChooseFileToOpen(fileName_);
    if (!chosen) {
        return false;
    }
    fileName_ = std::move(*chosen);
    return true;
}
