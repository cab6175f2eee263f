#include "TQtDialogHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

std::optional<QString> TQtDialogHost::ChooseFileToOpen(const QString& fileName) {
    // No title, filter or starting folder of our own: the dialog keeps the
    // system's defaults. AnyFile lets a typed name through whether or not it
    // exists; opening the file reports what is wrong with it.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void TQtDialogHost::ShowMessage(TMessageIcon icon, const QString& title, const QString& text) {
    const QMessageBox::Icon boxIcon =
        icon == TMessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    // OK both accepts and cancels, so Enter, Esc and the close box all end the box.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
