/*
 * Holds the installed dialog host; with none installed, a Qt host built on first use answers.
 */
#include "TDialogHost.h"

#include "TQtDialogHost.h"

namespace {

TDialogHost* installedHost = nullptr;

} // namespace

TDialogHost& DialogHost() {
    static TQtDialogHost qtDialogs;
    return installedHost != nullptr ? *installedHost : qtDialogs;
}

void SetDialogHost(TDialogHost* host) noexcept {
    installedHost = host;
}
