/*
 * Installs itself as the dialog host while it lives, answers every file dialog with the set path,
 * and counts messages.
 */
#include "BenchDialogHost.h"

BenchDialogHost::BenchDialogHost() {
    SetDialogHost(this);
}

BenchDialogHost::~BenchDialogHost() {
    SetDialogHost(nullptr);
}

std::optional<QString> BenchDialogHost::ChooseFileToOpen(const QString&) {
    return fileToOpen_;
}

void BenchDialogHost::ShowMessage(TMessageIcon, const QString&, const QString& text) {
    ++messagesShown_;
    lastMessage_ = text;
}
