#pragma once

#include <QString>

// The Open command's file dialog. It remembers the name chosen last and offers
// it at the next use, also when that name could not be opened.
class TOpenDialog {
public:
    // Shows the dialog; true when a file was chosen, whose full path FileName() then gives.
    bool Execute();

    const QString& FileName() const noexcept { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }

private:
    QString fileName_;
};
