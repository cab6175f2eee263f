#include "TQtTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TQtTranslator::TQtTranslator(const QLocale& locale, QObject* parent) : QTranslator(parent) {
    // A locale without Qt's translations (C, or a language that Qt has none
    // for) keeps English, so the load's failure needs no handling.
    static_cast<void>(load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

void TQtTranslator::InstallInto(QCoreApplication& application) {
    QCoreApplication::installTranslator(new TQtTranslator(QLocale::system(), &application));
}
