#pragma once

#include <QString>

// The default exception box's text: the message, with a '.' appended when it is
// not empty and the code of its last character lies above that of '.'. So a
// letter, digit, '?' or ':' gets one; '.', '!', ')', ',', '-' and ' ' do not.
// Every character beyond ASCII counts as above '.'.
QString DefaultBoxText(const QString& message);

// The run-time error box's text for an error of class `className` that arose in
// the module `moduleName`. A C++ exception carries no address of where it was
// raised, so the address part always reads 00000000.
QString RunTimeErrorText(const QString& className, const QString& moduleName,
                         const QString& message);
