#pragma once

#include <QString>

#include <optional>

// The dialogs through which the viewer asks the user something: the open-file
// dialog and the modal message boxes. The viewer reaches them only through the
// installed host, so that tests can answer them without a person.
class TDialogHost {
public:
    enum class TMessageIcon { Warning, Error };

    TDialogHost() = default;
    virtual ~TDialogHost() = default;
    TDialogHost(const TDialogHost&) = delete;
    TDialogHost& operator=(const TDialogHost&) = delete;

    // Lets the user choose one file, starting with `fileName` in the name box. Any
    // name is accepted, also one that does not exist. Nothing when no file was chosen.
    virtual std::optional<QString> ChooseFileToOpen(const QString& fileName) = 0;
    // Shows `text` in a modal box with one OK button and returns once it is dismissed.
    virtual void ShowMessage(TMessageIcon icon, const QString& title, const QString& text) = 0;
};

// The installed host: Qt's own dialogs unless another host has been installed.
TDialogHost& DialogHost();
// Installs `host`, which the caller keeps alive while it is installed; nullptr
// brings Qt's own dialogs back.
void SetDialogHost(TDialogHost* host) noexcept;
