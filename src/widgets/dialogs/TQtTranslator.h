#pragma once

#include <QTranslator>

class QCoreApplication;
class QLocale;

// Qt's own texts in the user's language: the captions, buttons and column
// names of the file dialog, as a desktop's own dialogs would show them. The
// program's own texts are not looked up in it; the message boxes set theirs.
class TQtTranslator : public QTranslator {
public:
    // Loads Qt's translations for `locale`; without any installed for it, the
    // translator leaves Qt's English texts as they are.
    explicit TQtTranslator(const QLocale& locale, QObject* parent = nullptr);

    // Installs a translator for the user's locale into `application`, which owns it.
    static void InstallInto(QCoreApplication& application);
};
