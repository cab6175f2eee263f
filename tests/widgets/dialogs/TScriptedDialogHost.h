#pragma once

#include "TDialogHost.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Answers the viewer's dialogs in place of a person and records what they
// showed. It is installed for as long as it lives.
class TScriptedDialogHost : public TDialogHost {
public:
    struct TMessage {
        TMessageIcon icon;
        QString title;
        QString text;
    };

    TScriptedDialogHost() { SetDialogHost(this); }
    ~TScriptedDialogHost() override { SetDialogHost(nullptr); }

    // The answers of the coming file dialogs in turn: a path, or nothing for
    // Cancel. A dialog without an answer left is cancelled.
    std::deque<std::optional<QString>> fileAnswers;
    // Run while a file dialog or a message box shows.
    std::function<void()> whileFileDialogShows;
    std::function<void(const TMessage&)> whileMessageShows;

    // What each file dialog offered in its name box, and every message shown.
    QStringList offeredFileNames;
    std::vector<TMessage> messages;

    std::optional<QString> ChooseFileToOpen(const QString& fileName) override {
        offeredFileNames << fileName;
        if (whileFileDialogShows) {
            whileFileDialogShows();
        }
        if (fileAnswers.empty()) {
            return std::nullopt;
        }
        // An empty answer stands for a cancelled dialog.
        if (!fileAnswers.front()) {
            fileAnswers.pop_front();
            return std::nullopt;
        }
        const QString chosen = *fileAnswers.front();
        fileAnswers.pop_front();
        return chosen;
    }

    void ShowMessage(TMessageIcon icon, const QString& title, const QString& text) override {
        messages.push_back({icon, title, text});
        if (whileMessageShows) {
            whileMessageShows(messages.back());
        }
    }
};
