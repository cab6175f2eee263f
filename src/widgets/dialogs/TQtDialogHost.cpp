#include "TQtDialogHost.h"

#include "TDialogPlacement.h"
#include "TListingIconProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The name box starts with the whole path chosen last, also when its folder
// does not exist: Qt's selectFile() would then cut the path to a name relative
// to some other folder. The dialog opens in that folder when it exists.
void OfferFileName(QFileDialog& dialog, const QString& fileName) {
    if (fileName.isEmpty()) {
        return;
    }
    const QFileInfo offered(fileName);
    if (offered.absoluteDir().exists()) {
        dialog.setDirectory(offered.absolutePath());
    }
    if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        nameBox->setText(fileName);
    }
}

} // namespace

std::optional<QString> TQtDialogHost::ChooseFileToOpen(const QString& fileName) {
    // No title, filter or starting folder of our own: the dialog keeps the
    // system's defaults. AnyFile lets a typed name through whether or not it
    // exists; opening the file reports what is wrong with it. Qt's own dialog
    // rather than the desktop's, whose place and file reading are not ours
    // to decide.
    QWidget* activeWindow = QApplication::activeWindow();
    QFileDialog dialog(activeWindow);
    TListingIconProvider iconProvider;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&iconProvider);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    OfferFileName(dialog, fileName);
    TDialogPlacement::Place(dialog, activeWindow);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void TQtDialogHost::ShowMessage(TMessageIcon icon, const QString& title, const QString& text) {
    const QMessageBox::Icon boxIcon =
        icon == TMessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    // The button's caption is fixed like the box's texts, whatever language
    // Qt's own texts are shown in.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // OK both accepts and cancels, so Enter, Esc and the close box all end the box.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
