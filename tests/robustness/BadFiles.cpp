/*
 * Makes the bad input files in a given folder, or returns a path of the system's for the device
 * and kernel cases, which need nothing made. Write puts a small byte array in one go. WriteRun and
 * WriteRepeated stream large runs through one reused chunk. The numbered-line functions share one
 * fixed line length, so where a line or its minus sign starts is found by multiplying, not by
 * reading the file.
 */
#include "BadFiles.h"

#include <QFile>

#include <random>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace BadFiles {

namespace {

// One 1 MB buffer is reused for every run, so writing the 100 MB files never holds a buffer the
// size of the file.
constexpr qint64 kWriteChunk = 1024 * 1024;

// The path is returned whether or not the file could be opened.
QString Write(const QDir& folder, const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// `unit` repeated to `total` bytes, written in large chunks.
void WriteRun(QFile& file, char unit, qint64 total) {
    const QByteArray chunk(kWriteChunk, unit);
    // Every pass writes a whole chunk except the last, which writes the remainder: a total of 2.5
    // MB is written as 1 MB, 1 MB and 0.5 MB. A total of 0 writes nothing.
    for (qint64 left = total; left > 0; left -= kWriteChunk) {
        file.write(chunk.constData(), std::min(left, kWriteChunk));
    }
}

// `tail` follows the run, such as the line end of the blank line; the empty default adds nothing.
QString WriteRepeated(const QDir& folder, const char* name, char unit, qint64 total,
                      const QByteArray& tail = {}) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        WriteRun(file, unit, total);
        file.write(tail);
    }
    return path;
}

} // namespace

QString RandomBytes(const QDir& folder) {
    std::mt19937 generator(20'240'601); // the same bytes on every run
    QByteArray bytes(64 * 1024, '\0');
    for (char& byte : bytes) {
        // Only the low 8 bits of each 32-bit draw are kept.
        byte = static_cast<char>(generator() & 0xFF);
    }
    return Write(folder, "random.bin", bytes);
}

QString Executable(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("true"));
    // QFile::copy does not overwrite a file that already exists.
    QFile::copy(QStringLiteral("/bin/true"), path);
    return path;
}

QString NulBytes(const QDir& folder) {
    return Write(folder, "nul.bin", QByteArray(64 * 1024, '\0'));
}

// "Высота КСВ" (height, SWR) as a heading, then a valid line.
QString Windows1251Text(const QDir& folder) {
    return Write(folder, "cp1251.txt", "\xC2\xFB\xF1\xEE\xF2\xE0 \xCA\xD1\xC2\r\n1 2 3\r\n");
}

QString Utf8Text(const QDir& folder) {
    // The same words as the Windows-1251 file, but each Cyrillic letter takes two bytes here.
    return Write(folder, "utf8.txt", QStringLiteral("Высота КСВ\n1 2 3\n").toUtf8());
}

// A valid line as Windows writes "Unicode" text: a byte-order mark, then two
// bytes per character.
QString Utf16Text(const QDir& folder) {
    QByteArray bytes("\xFF\xFE");
    // Iterating the literal stops before its terminating NUL. Each ASCII byte followed by a zero
    // byte is little-endian UTF-16, the order that the FF FE mark announces.
    for (const char c : QByteArray("1 2 3 4 5 6 7 8 9\r\n")) {
        bytes.append(c).append('\0');
    }
    return Write(folder, "utf16.txt", bytes);
}

QString HugeLineOfDigits(const QDir& folder) {
    // With no tail, the file ends without a line end.
    return WriteRepeated(folder, "digits.txt", '7', kHugeLineBytes);
}

QString HugeLineOfBlanks(const QDir& folder) {
    return WriteRepeated(folder, "blanks.txt", ' ', kHugeLineBytes, "\n");
}

QString ManyEmptyLines(const QDir& folder) {
    // The file holds nothing but kManyEmptyLines line ends.
    return WriteRepeated(folder, "empty-lines.txt", '\n', kManyEmptyLines);
}

QString LineOfManyNumbers(const QDir& folder) {
    QByteArray line;
    // Each number is followed by a blank, so the line is 588,895 bytes before its line end.
    for (int number = 1; number <= 100'000; ++number) {
        line += QByteArray::number(number) + ' ';
    }
    return Write(folder, "many-numbers.txt", line + '\n');
}

// 000...0001234567.89 with ten thousand digits, then two short numbers. The
// leading zeros keep the mantissa's value within range however many there are.
QString LongNumberInRange(const QDir& folder) {
    // kLongDigits - 9 zeros and the 9 digits of 1234567.89 make kLongDigits digits in all.
    return Write(folder, "long-number.txt", QByteArray(kLongDigits - 9, '0') + "1234567.89 2 3\n");
}

QString LongNumberBeyondRange(const QDir& folder) {
    // Ten thousand nines far exceed the largest double, which has 309 digits before its point.
    return Write(folder, "long-integer.txt", QByteArray(kLongDigits, '9') + " 2 3\n");
}

// 1E000...0002 is 100.
QString LongExponentInRange(const QDir& folder) {
    // kLongDigits - 1 zeros and the final 2 give an exponent of kLongDigits digits whose value is
    // 2.
    return Write(folder, "long-exponent.txt", "1E" + QByteArray(kLongDigits - 1, '0') + "2 2 3\n");
}

QString LongExponentBeyondRange(const QDir& folder) {
    return Write(folder, "long-exponent-beyond.txt",
                 "1E" + QByteArray(kLongDigits, '9') + " 2 3\n");
}

QString Folder(const QDir& folder) {
    // mkdir returns false if the folder already exists; the path is returned either way.
    folder.mkdir(QStringLiteral("folder"));
    return folder.filePath(QStringLiteral("folder"));
}

QString FifoWithoutWriter(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("fifo"));
    ::mkfifo(QFile::encodeName(path).constData(), 0644);
    return path;
}

// The socket's node stays after the socket itself is closed; nobody listens.
QString Socket(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("socket"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path must also hold the terminating NUL that the zeroed address supplies; with a longer
    // path no node is made, but the path is still returned.
    if (name.size() < qsizetype(sizeof address.sun_path)) {
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(fd);
    }
    return path;
}

QString DeviceOfZeros(const QDir&) {
    return QStringLiteral("/dev/zero");
}

QString KernelFileWithoutEnd(const QDir&) {
    return QStringLiteral("/proc/self/pagemap");
}

QString LinkToKernelFileWithoutEnd(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("pagemap-link.txt"));
    // The link's target is absolute, so it resolves from wherever the link lies.
    QFile::link(KernelFileWithoutEnd(folder), path);
    return path;
}

// The folder is open to everyone, the file to nobody but its owner.
QString UnreadableFile(const QDir& folder) {
    // The content is a valid line, so only the permissions stand in the way of reading it.
    const QString path = Write(folder, "unreadable.txt", NumberedLine(1));
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                             QFile::ExeGroup);
    // The file keeps only the owner's write bit: no one has a read bit.
    QFile::setPermissions(path, QFile::WriteOwner);
    return path;
}

QByteArray NumberedLine(int number) {
    // Padding to seven digits gives every line up to 9999999 the same 30 bytes: 42 becomes
    // "0000042 2.5 -3.25 4 5 6 7 8 9\n".
    return QByteArray::number(number).rightJustified(7, '0') + " 2.5 -3.25 4 5 6 7 8 9\n";
}

qint64 NumberedLineStart(int number) {
    return qint64(number - 1) * NumberedLine(1).size();
}

qint64 NumberedLineSignOffset() {
    // Returns 12: seven digits, a blank, "2.5" and a blank come before the '-'.
    return NumberedLine(1).indexOf('-');
}

QString NumberedLines(const QDir& folder) {
    // 131,072 lines of 30 bytes make 3,932,160 bytes, with no blanks after them.
    return NumberedLinesThen(folder, kNumberedLines, 0);
}

QString NumberedLinesThen(const QDir& folder, int lines, qint64 blanks) {
    QByteArray bytes;
    bytes.reserve(lines * NumberedLine(1).size());
    for (int number = 1; number <= lines; ++number) {
        bytes += NumberedLine(number);
    }
    const QString path = Write(folder, "numbered.txt", bytes);
    QFile file(path);
    // The file is reopened for appending so the blanks follow the last line end; blanks of 0 adds
    // nothing.
    if (file.open(QIODevice::Append)) {
        WriteRun(file, ' ', blanks);
    }
    return path;
}

} // namespace BadFiles
