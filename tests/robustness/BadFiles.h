#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

// Makers of the files that a user might hand the viewer by mistake or by bad
// luck. Each makes its file (or other kind of node) in `folder` and returns
// its path. The large ones are made at run time, never kept in the sources.
namespace BadFiles {

constexpr qint64 kHugeLineBytes = 100 * 1024 * 1024;
constexpr int kManyEmptyLines = 1'000'000;
constexpr int kLongDigits = 10'000;

QString RandomBytes(const QDir& folder);
QString Executable(const QDir& folder);
QString NulBytes(const QDir& folder);
QString Windows1251Text(const QDir& folder);
QString Utf8Text(const QDir& folder);
QString Utf16Text(const QDir& folder);
QString HugeLineOfDigits(const QDir& folder); // no line end
QString HugeLineOfBlanks(const QDir& folder);
QString ManyEmptyLines(const QDir& folder);
QString LineOfManyNumbers(const QDir& folder);
QString LongNumberInRange(const QDir& folder);
QString LongNumberBeyondRange(const QDir& folder);
QString LongExponentInRange(const QDir& folder);
QString LongExponentBeyondRange(const QDir& folder);
QString Folder(const QDir& folder);
QString FifoWithoutWriter(const QDir& folder);
QString Socket(const QDir& folder);
QString DeviceOfZeros(const QDir& folder);
// A regular file of size 0 that hands out an entry for every page of the address space.
QString KernelFileWithoutEnd(const QDir& folder);
QString LinkToKernelFileWithoutEnd(const QDir& folder);
QString UnreadableFile(const QDir& folder);
// A valid sweep of kNumberedLines lines of the same length, the n-th line's
// first number being n: large enough that it is read in many blocks.
QString NumberedLines(const QDir& folder);
// `lines` such lines, then a last line of `blanks` blanks without a line end.
QString NumberedLinesThen(const QDir& folder, int lines, qint64 blanks);

constexpr int kNumberedLines = 131'072;
QByteArray NumberedLine(int number);
// Where the n-th line starts, and where in a line its third number's sign stands.
qint64 NumberedLineStart(int number);
qint64 NumberedLineSignOffset();

} // namespace BadFiles
