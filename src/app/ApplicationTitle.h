#pragma once

#include <QString>

// The application title made from the executable's full path: the file name
// after the last '/', cut before its first '.', with every character after the
// first in lower case as the user's locale lowers letters; the first stays as it is.
QString ApplicationTitleFromPath(const QString& executablePath);
