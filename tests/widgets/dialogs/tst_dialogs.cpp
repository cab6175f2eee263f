#include "TOpenDialog.h"
#include "TQtDialogHost.h"
#include "TScriptedDialogHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using TDismiss = std::function<void(QMessageBox&)>;

// Runs `answer` on the modal dialog of type T as soon as it shows. A dialog
// that is still open afterwards (a check failed) is rejected, so that the
// test never waits for a person.
template <class T> void WhenShown(std::function<void(T&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY2(dialog != nullptr, "the dialog did not show");
        answer(*dialog);
        if (dialog->isVisible()) {
            static_cast<QDialog*>(dialog)->reject();
        }
    });
}

} // namespace

Q_DECLARE_METATYPE(TDialogHost::TMessageIcon)
Q_DECLARE_METATYPE(TDismiss)

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void fileDialogAcceptsNameThatDoesNotExist();
    void fileDialogCancelled();
    void messageBoxEndsBy_data();
    void messageBoxEndsBy();
    void openDialogKeepsNameChosenLast();
};

void TestDialogs::fileDialogAcceptsNameThatDoesNotExist() {
    QTemporaryDir folder;
    const QString offered = folder.filePath(QStringLiteral("chosen-last.txt"));
    const QString typed = folder.filePath(QStringLiteral("no-such-file.txt"));
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.selectedFiles(), QStringList{offered});
        dialog.selectFile(typed);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog narrows its access
    });
    TQtDialogHost host;
    const std::optional<QString> chosen = host.ChooseFileToOpen(offered);
    QVERIFY(chosen);
    QCOMPARE(*chosen, typed);
}

void TestDialogs::fileDialogCancelled() {
    WhenShown<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
    TQtDialogHost host;
    QVERIFY(!host.ChooseFileToOpen(QString()));
}

void TestDialogs::messageBoxEndsBy_data() {
    using Icon = TDialogHost::TMessageIcon;
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<TDismiss>("dismiss");

    const auto press = [](Qt::Key key) {
        return TDismiss([key](QMessageBox& box) { QTest::keyClick(&box, key); });
    };
    QTest::newRow("Enter") << Icon::Warning << "Warning"
                           << "Invalid file format" << QMessageBox::Warning
                           << press(Qt::Key_Return);
    QTest::newRow("Esc") << Icon::Error << "Orlivex"
                         << "File not found." << QMessageBox::Critical << press(Qt::Key_Escape);
    QTest::newRow("close box") << Icon::Warning << "Warning"
                               << "Invalid file format" << QMessageBox::Warning
                               << TDismiss([](QMessageBox& box) { box.close(); });
    QTest::newRow("click on OK") << Icon::Error << "Application Error"
                                 << "Exception int in module Orlivex at 00000000.\n\n"
                                 << QMessageBox::Critical << TDismiss([](QMessageBox& box) {
                                        QTest::mouseClick(box.button(QMessageBox::Ok),
                                                          Qt::LeftButton);
                                    });
}

void TestDialogs::messageBoxEndsBy() {
    QFETCH(TDialogHost::TMessageIcon, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(TDismiss, dismiss);

    bool ended = false;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.icon(), shownIcon);
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.standardButton(box.buttons().constFirst()), QMessageBox::Ok);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        dismiss(box);
        ended = !box.isVisible();
    });
    TQtDialogHost().ShowMessage(icon, title, text);
    QVERIFY(ended);
}

void TestDialogs::openDialogKeepsNameChosenLast() {
    TScriptedDialogHost host;
    host.fileAnswers = {QStringLiteral("/data/sweep.txt"), std::nullopt};
    TOpenDialog dialog;

    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName(), QStringLiteral("/data/sweep.txt"));
    QVERIFY(!dialog.Execute());
    QCOMPARE(dialog.FileName(), QStringLiteral("/data/sweep.txt"));
    QCOMPARE(host.offeredFileNames, (QStringList{QString(), QStringLiteral("/data/sweep.txt")}));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
