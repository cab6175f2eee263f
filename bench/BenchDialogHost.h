#pragma once

#include "TDialogHost.h"

#include <QString>

#include <optional>

// Answers the viewer's dialogs during the benchmark: the file dialog chooses
// the file being measured; a message box is counted, since a measured load
// must not show one. Installed for as long as it lives.
class BenchDialogHost : public TDialogHost {
public:
    BenchDialogHost();
    ~BenchDialogHost() override;

    // The answer of the next file dialogs.
    void SetFileToOpen(const QString& path) { fileToOpen_ = path; }
    int MessagesShown() const noexcept { return messagesShown_; }
    const QString& LastMessage() const noexcept { return lastMessage_; }

    std::optional<QString> ChooseFileToOpen(const QString& fileName) override;
    void ShowMessage(TMessageIcon icon, const QString& title, const QString& text) override;

private:
    QString fileToOpen_;
    int messagesShown_ = 0;
    QString lastMessage_;
};
