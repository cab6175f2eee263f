/*
 * Builds the texts of the default exception box and of the run-time error box.
 */
#include "ErrorBoxTexts.h"

QString DefaultBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.') {
        return message + u'.';
    }
    return message;
}

QString RunTimeErrorText(const QString& className, const QString& moduleName,
                         const QString& message) {
    // Unlike DefaultBoxText, any last character except '.' gets a period here, so "Stop!" gives
    // "Stop!.".
    const QString period =
        !message.isEmpty() && message.back() != u'.' ? QStringLiteral(".") : QString();
    return QStringLiteral("Exception %1 in module %2 at 00000000.\n%3%4\n")
        .arg(className, moduleName, message, period);
}
