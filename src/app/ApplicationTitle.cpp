/*
 * Turns an executable path into the application title by cutting the name and lowering letters by
 * locale.
 */
#include "ApplicationTitle.h"

#include <QLocale>

QString ApplicationTitleFromPath(const QString& executablePath) {
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        name.truncate(dot);
    }
    // The first character may take two UTF-16 units.
    const qsizetype firstLength = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
    // For "/opt/x/ViewTool.Bin" the name becomes "ViewTool", which gives "Viewtool".
    return name.left(firstLength) + QLocale::system().toLower(name.mid(firstLength));
}
