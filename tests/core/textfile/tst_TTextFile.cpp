/*
 * Tests a line reader that is given a path with Assign, opened by Reset, read with Eof and ReadLn
 * and shut with Close, and that reports failures as EInOutError with a message and an errno code.
 * Subclasses override the protected ReadBlock hook to cut reads short, fail them, lose the
 * descriptor, grow the file, hand out bytes past its size or cap an endless file. ReadAll and
 * ReadUntilError drive the reader, and /proc/self/fd is listed to show that refused opens leave no
 * descriptor behind. initTestCase must run first, since it builds the plain file, folder, FIFO,
 * socket node and link that later tests open.
 */
#include "EInOutError.h"
#include "TTextFile.h"
#include "TUnprivilegedFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString Fixture(const char* name) {
    // The folder comes from ORLIVEX_FIXTURES_DIR joined to a literal at compile time, so the build
    // must define it as a quoted path.
    return QStringLiteral(ORLIVEX_FIXTURES_DIR "/textfile/") + QLatin1String(name);
}

QString MessageOf(const EInOutError& error) {
    return QString::fromStdString(error.Message());
}

// N counts the literal's closing NUL, so N - 1 bytes are taken and inner NULs survive:
// Bytes("a\0b") gives 3 bytes, where a char* constructor would stop after 1.
template <std::size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// Hands out at most `limit` bytes per read, so that line ends, CRs and Ctrl-Z
// also fall on block boundaries.
class TShortReadsFile : public TTextFile {
public:
    explicit TShortReadsFile(std::size_t limit) : limit_(limit) {}

protected:
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size) override {
        // With limit 3 and a buffer of 4096, each call reads at most 3 bytes; a limit of the
        // largest value leaves size as asked, giving whole-block reads.
        return TTextFile::ReadBlock(fd, buffer, std::min(size, limit_));
    }

private:
    std::size_t limit_;
};

// Reads one byte at a time and fails the n-th read (counting from 1) with EIO.
class TFailingReadFile : public TTextFile {
public:
    explicit TFailingReadFile(int failingRead) : failingRead_(failingRead) {}

protected:
    // The asked size is ignored so that read numbers map to byte offsets: read k takes byte k of
    // the file.
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t) override {
        // reads_ counts every call, including those that return the end; errno is set as a failing
        // read would set it, and readErrorRaises expects that code back.
        if (++reads_ == failingRead_) {
            errno = EIO;
            return -1;
        }
        return TTextFile::ReadBlock(fd, buffer, 1);
    }

private:
    int failingRead_;
    int reads_ = 0;
};

// Closes the descriptor behind the reader's back at its first read and
// reports the end of the file, so that the reader's own close must fail.
class TLostDescriptorFile : public TTextFile {
protected:
    // The reader sees the end of the file, then its own Close finds the descriptor already shut
    // and gets EBADF.
    std::ptrdiff_t ReadBlock(int fd, char*, std::size_t) override {
        ::close(fd);
        return 0;
    }
};

// Hands out at most `limit` bytes per read, and before each of the first
// `growths` reads appends `tail` to the file, as a writer that adds lines while
// the file is read.
class TGrowingFile : public TShortReadsFile {
public:
    TGrowingFile(std::size_t limit, int growths, QByteArray tail)
        : TShortReadsFile(limit), growthsLeft_(growths), tail_(std::move(tail)) {}

protected:
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size) override {
        // Only the first growths calls append; after that reads go on over what was added until
        // the real end.
        if (growthsLeft_ > 0) {
            --growthsLeft_;
            // A separate QFile in Append mode writes through its own descriptor, so the reader's
            // offset is untouched.
            QFile writer(QString::fromStdString(FileName()));
            // A failed append is reported as a read error, so the test fails loudly instead of
            // comparing lines that were never written.
            if (!writer.open(QIODevice::Append) || writer.write(tail_) != tail_.size()) {
                errno = EIO;
                return -1;
            }
        }
        return TShortReadsFile::ReadBlock(fd, buffer, size);
    }

private:
    int growthsLeft_;
    QByteArray tail_;
};

// Once the file's own bytes are read, hands out `line` after `line`, as a
// file of the kernel's whose size tells nothing of its contents. (After many
// lines it ends, so that a reader that does not notice still finishes.)
class TBeyondSizeFile : public TTextFile {
public:
    explicit TBeyondSizeFile(QByteArray line) : line_(std::move(line)) {}

protected:
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size) override {
        const std::ptrdiff_t count = TTextFile::ReadBlock(fd, buffer, size);
        // A real read that returns bytes or an error passes through; only at the true end, while
        // lines remain, is line_ handed out.
        if (count != 0 || linesLeft_ == 0) {
            return count;
        }
        --linesLeft_;
        // The copy is cut to the buffer size; with 1-byte reads a line of "4 5 6\n" comes out a
        // single byte per call.
        const std::size_t length = std::min(size, static_cast<std::size_t>(line_.size()));
        std::copy_n(line_.constData(), length, buffer);
        return static_cast<std::ptrdiff_t>(length);
    }

private:
    QByteArray line_;
    // Bounds the extra lines at 1000, so a reader that keeps reading past the size still reaches
    // an end.
    int linesLeft_ = 1000;
};

// Fails every read with EFBIG once 16 MB are read, so that a reader that does
// not notice a file without end fails the test instead of filling the memory.
class TCappedFile : public TTextFile {
protected:
    std::ptrdiff_t ReadBlock(int fd, char* buffer, std::size_t size) override {
        // The check comes before the read, so up to one further block past 16 MiB may be read
        // before EFBIG.
        if (bytesRead_ > 16 * 1024 * 1024) {
            errno = EFBIG;
            return -1;
        }
        const std::ptrdiff_t count = TTextFile::ReadBlock(fd, buffer, size);
        // A failing read returns -1, which max turns into 0 so the count never goes down.
        bytesRead_ += static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0));
        return count;
    }

private:
    std::size_t bytesRead_ = 0;
};

QByteArrayList ReadAll(TTextFile& file) {
    QByteArrayList lines;
    std::string line;
    // Reset opens the file or starts it again from the beginning; Close at the end leaves the
    // reader ready for the next test.
    file.Reset();
    while (!file.Eof()) {
        file.ReadLn(line);
        // The line is copied with its length, so NUL bytes inside it are kept.
        lines.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    }
    file.Close();
    return lines;
}

// What a reader gives until it raises: the lines read before, and the
// error's message and code (empty and 0 when the text ended without one).
struct TReadOutcome {
    QByteArrayList lines;
    QString message;
    int errorCode = 0;
};

// Neither opens nor closes: the caller calls Reset before and Close after, and the reader stays
// open after an error.
TReadOutcome ReadUntilError(TTextFile& file) {
    TReadOutcome outcome;
    std::string line;
    try {
        while (!file.Eof()) {
            file.ReadLn(line);
            outcome.lines.append(QByteArray::fromStdString(line));
        }
    } catch (const EInOutError& error) {
        outcome.message = MessageOf(error);
        outcome.errorCode = error.ErrorCode();
    }
    return outcome;
}

std::set<std::string> OpenDescriptors() {
    std::set<std::string> names;
    // Only names are compared, so two snapshots match when the same descriptor numbers are open.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The descriptor through which this process holds `path` open, or -1.
int DescriptorOf(const QString& path) {
    // canonical resolves links, so a descriptor opened through pagemap-link or a relative name
    // still matches; it throws if the path is missing.
    const std::filesystem::path target =
        std::filesystem::canonical(QFile::encodeName(path).toStdString());
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The error_code form returns an empty path instead of throwing for an entry that has
        // vanished since listing, which can never equal target.
        if (std::filesystem::read_symlink(entry.path(), error) == target) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

struct flock WholeFileLock(short type) {
    // Zero fill leaves l_start and l_len at 0, which fcntl takes as the whole file however far it
    // grows, and l_pid at 0 as open file description locks require.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsLines_data();
    void readsLines();
    void readsLineLongerThanManyBlocks();
    void eachResetStartsAfresh();
    void refusesToOpen_data();
    void refusesToOpen();
    void refusesUnreadableFile();
    void refusesWhatOutrunsItsSize_data();
    void refusesWhatOutrunsItsSize();
    void endsKernelFileWithoutEnd_data();
    void endsKernelFileWithoutEnd();
    void followsFileThatGrowsWhileRead();
    void refusesWriteLockedFile_data();
    void refusesWriteLockedFile();
    void keepsWritersOutWhileOpen();
    void descriptorIsReadOnlyAndCloseOnExec();
    void readErrorRaises_data();
    void readErrorRaises();
    void closeErrorRaises();
    void needsAnOpenFile();

private:
    // Files live in dir_, which QTemporaryDir removes with everything in it when the test object
    // is destroyed.
    QString Temp(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

void TestTextFile::initTestCase() {
    QVERIFY(dir_.isValid());
    QFile plain(Temp("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // Several tests read this file and expect the single line "1 2 3".
    plain.write("1 2 3\n");
    plain.close();
    QVERIFY(QDir(dir_.path()).mkdir("folder"));
    // The FIFO gets no writer, so a blocking read-only open of it would wait forever.
    QCOMPARE(::mkfifo(QFile::encodeName(Temp("fifo")).constData(), 0600), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(Temp("socket"));
    // sun_path must also hold a closing NUL; the address is zeroed, so copying the bytes alone
    // leaves that NUL in place.
    QVERIFY(static_cast<std::size_t>(socketPath.size()) < sizeof address.sun_path);
    std::copy_n(socketPath.constData(), socketPath.size(), address.sun_path);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listener); // the socket's node stays in the folder
    // The link leads to a kernel file whose reported size says nothing of its length.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), Temp("pagemap-link")));
}

void TestTextFile::readsLines_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<qulonglong>("readSize");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArrayList lines{"1 2 3", "4 5 6", "7 8 9"};
    const QList<std::pair<const char*, QByteArrayList>> cases{
        {"lf.txt", lines},
        {"crlf.txt", lines},
        {"no-final-line-end.txt", lines},
        {"two-final-line-ends.txt", {"1 2 3", ""}},
        {"empty-lines.txt", {"", "", "1 2 3"}},
        {"empty.txt", {}},
        {"lone-cr.txt", {"1234", "", "56"}},
        {"cr-line-ends.txt", {"1 2 34 5 67 8 9"}},
        {"cr-last-line.txt", {"1 2 3", ""}},
        {"ctrl-z-first-byte.txt", {}},
        {"ctrl-z-line-start.txt", {"1", "2", "3"}},
        {"ctrl-z-inside-line.txt", {"1", "2", "3 4"}},
        {"bytes-kept.txt", {Bytes("a\0b\tc\x01\x80\xff")}},
        {"bom.txt",
         {"\xef\xbb\xbf"
          "1 2 3",
          "4 5 6"}},
    };
    const QList<std::pair<const char*, qulonglong>> readSizes{
        {"whole blocks", std::numeric_limits<qulonglong>::max()},
        {"1-byte reads", 1},
        {"3-byte reads", 3},
    };
    // Every fixture is crossed with every read size, 14 × 3 = 42 rows, so line ends, CRs and
    // Ctrl-Z also fall across block boundaries.
    for (const auto& [fixture, expected] : cases) {
        for (const auto& [readName, readSize] : readSizes) {
            QTest::addRow("%s, %s", fixture, readName) << Fixture(fixture) << readSize << expected;
        }
    }
}

void TestTextFile::readsLines() {
    QFETCH(QString, fixture);
    QFETCH(qulonglong, readSize);
    QFETCH(QByteArrayList, expected);

    TShortReadsFile file(readSize);
    file.Assign(QFile::encodeName(fixture).toStdString());
    QCOMPARE(ReadAll(file), expected);
}

void TestTextFile::readsLineLongerThanManyBlocks() {
    QByteArray longLine;
    // Every 1000th number ends in CR in place of a space: "998 999\r1000 " is read as "998 9991000
    // ", as the expected line built below shows.
    for (int i = 0; longLine.size() < 3'000'000; ++i) {
        longLine += QByteArray::number(i) + (i % 1000 == 999 ? "\r" : " ");
    }
    QFile out(Temp("long.txt"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The trailing "\r\n2\r\n" ends the long line and adds the line "2".
    out.write(longLine + "\r\n2\r\n");
    out.close();

    TTextFile file;
    file.Assign(QFile::encodeName(out.fileName()).toStdString());
    const QByteArray withoutCrs = QByteArray(longLine).replace('\r', QByteArray());
    QCOMPARE(ReadAll(file), QByteArrayList({withoutCrs, "2"}));
}

// One reader serves many runs: a Ctrl-Z or a half-read buffer of one file
// must not leak into the next.
void TestTextFile::eachResetStartsAfresh() {
    TTextFile file;
    file.Assign(QFile::encodeName(Fixture("ctrl-z-line-start.txt")).toStdString());
    QCOMPARE(ReadAll(file), QByteArrayList({"1", "2", "3"}));

    file.Assign(QFile::encodeName(Fixture("lf.txt")).toStdString());
    std::string line;
    file.Reset();
    // A Reset on a file already open, after one line was taken, must start again at its first
    // line.
    file.ReadLn(line);
    file.Reset();
    file.ReadLn(line);
    QCOMPARE(QByteArray::fromStdString(line), "1 2 3");
    file.Close();
}

void TestTextFile::refusesToOpen_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("errorCode");

    QTest::newRow("missing file") << Temp("missing.txt") << "File not found" << ENOENT;
    QTest::newRow("missing folder") << Temp("nowhere/missing.txt") << "Invalid filename" << ENOENT;
    QTest::newRow("file as folder") << Temp("plain.txt/x.txt") << "Invalid filename" << ENOTDIR;
    QTest::newRow("folder") << Temp("folder") << "File access denied" << EACCES;
    // A successful refusal here also shows the open does not block waiting for a writer.
    QTest::newRow("FIFO without writer") << Temp("fifo") << "File access denied" << EACCES;
    QTest::newRow("socket") << Temp("socket") << "File access denied" << ENXIO;
    QTest::newRow("endless device") << "/dev/zero"
                                    << "File access denied" << EACCES;
    QTest::newRow("name too long")
        << Temp(QString(300, 'a')) << QString("I/O error %1").arg(ENAMETOOLONG) << ENAMETOOLONG;
}

void TestTextFile::refusesToOpen() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(int, errorCode);

    // Compared after the failure, to show that a refused open creates nothing at the path.
    const bool existed = QFileInfo::exists(path);
    const auto descriptors = OpenDescriptors();
    TTextFile file;
    file.Assign(QFile::encodeName(path).toStdString());
    try {
        file.Reset();
        QFAIL("the open succeeded");
    } catch (const EInOutError& error) {
        QCOMPARE(MessageOf(error), message);
        QCOMPARE(error.ErrorCode(), errorCode);
    }
    QVERIFY(!file.IsOpen());
    // Every descriptor the open may have taken is closed again before it raises.
    QCOMPARE(OpenDescriptors(), descriptors);
    QCOMPARE(QFileInfo::exists(path), existed);
}

// The folder lets everyone in and the file nobody but its owner; run by root,
// the test reads as the user "nobody", who may read the other files beside it.
void TestTextFile::refusesUnreadableFile() {
    using P = QFileDevice;
    // Gives the folder mode 0755, so an unprivileged user can pass through it.
    QVERIFY(QFile::setPermissions(dir_.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner |
                                                   P::ReadGroup | P::ExeGroup | P::ReadOther |
                                                   P::ExeOther));
    const QString path = Temp("unreadable.txt");
    QVERIFY(QFile::copy(Temp("plain.txt"), path));
    // Leaves only write permission for the owner, 0200.
    QVERIFY(QFile::setPermissions(path, P::WriteOwner));
    const TUnprivilegedFileAccess nobody;
    TTextFile readable;
    readable.Assign(QFile::encodeName(Temp("plain.txt")).toStdString());
    // The readable file is read first, so the refusal below comes from the file's own permissions
    // and not from losing access to the folder.
    QCOMPARE(ReadAll(readable), QByteArrayList{"1 2 3"});
    TTextFile file;
    file.Assign(QFile::encodeName(path).toStdString());
    try {
        file.Reset();
        QFAIL("the open succeeded");
    } catch (const EInOutError& error) {
        QCOMPARE(MessageOf(error), "File access denied");
        QCOMPARE(error.ErrorCode(), EACCES);
    }
}

void TestTextFile::refusesWhatOutrunsItsSize_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArrayList>("linesBefore");
    QTest::newRow("lines of the file, then more")
        << Fixture("lf.txt") << QByteArrayList{"1 2 3", "4 5 6", "7 8 9"};
    QTest::newRow("empty file, then lines") << Fixture("empty.txt") << QByteArrayList{};
}

// The file's own lines may be taken; the read that passes its size fails, and
// nothing beyond the size becomes a line.
void TestTextFile::refusesWhatOutrunsItsSize() {
    QFETCH(QString, fixture);
    QFETCH(QByteArrayList, linesBefore);

    // Each extra line stands for kernel output past the reported size; none of it may reach
    // outcome.lines.
    TBeyondSizeFile file("4 5 6\n");
    file.Assign(QFile::encodeName(fixture).toStdString());
    file.Reset();
    const TReadOutcome outcome = ReadUntilError(file);
    QCOMPARE(outcome.message, "File access denied");
    QCOMPARE(outcome.errorCode, EACCES);
    QCOMPARE(outcome.lines, linesBefore);
    file.Close();
}

void TestTextFile::endsKernelFileWithoutEnd_data() {
    QTest::addColumn<QString>("path");
    // A regular file of size 0 with one entry for every page of the address space.
    QTest::newRow("/proc/self/pagemap") << QStringLiteral("/proc/self/pagemap");
    QTest::newRow("symbolic link to it") << Temp("pagemap-link");
}

void TestTextFile::endsKernelFileWithoutEnd() {
    QFETCH(QString, path);
    // A reader that does not stop would meet EFBIG after 16 MiB, and the EACCES comparison below
    // would then fail.
    TCappedFile file;
    file.Assign(QFile::encodeName(path).toStdString());
    file.Reset();
    const TReadOutcome outcome = ReadUntilError(file);
    QCOMPARE(outcome.message, "File access denied");
    QCOMPARE(outcome.errorCode, EACCES);
    file.Close();
}

// Lines that a writer adds while the file is read are read too, however far
// the reading passes the size that the file had at the open.
void TestTextFile::followsFileThatGrowsWhileRead() {
    const QString path = Temp("growing.txt");
    QVERIFY(QFile::copy(Fixture("lf.txt"), path));
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArrayList expected = original.readAll().split('\n');
    // The fixture ends in a line end, so split leaves an empty last piece that is not a line.
    expected.removeLast();
    constexpr int kGrowths = 50;
    for (int growth = 0; growth < kGrowths; ++growth) {
        expected.append("7 8 9");
    }

    // Each append adds 6 bytes while each read takes at most 3, so the file stays ahead of the
    // reader and reading passes far beyond its size at the open.
    TGrowingFile file(3, kGrowths, "7 8 9\n");
    file.Assign(QFile::encodeName(path).toStdString());
    QCOMPARE(ReadAll(file), expected);
}

void TestTextFile::refusesWriteLockedFile_data() {
    QTest::addColumn<int>("lockCommand");
    QTest::newRow("open file description lock") << F_OFD_SETLK;
    QTest::newRow("process lock") << F_SETLK;
}

void TestTextFile::refusesWriteLockedFile() {
    QFETCH(int, lockCommand);

    const std::string path = QFile::encodeName(Temp("plain.txt")).toStdString();
    const int writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    struct flock lock = WholeFileLock(F_WRLCK);
    // This same process holds the lock; process locks never conflict within one process, so the
    // refusal cannot come from them alone.
    QCOMPARE(::fcntl(writer, lockCommand, &lock), 0);

    const auto descriptors = OpenDescriptors();
    TTextFile file;
    file.Assign(path);
    try {
        file.Reset();
        QFAIL("the open succeeded");
    } catch (const EInOutError& error) {
        // For a conflicting lock fcntl may report either EAGAIN or EACCES, so both are accepted.
        QVERIFY2(error.ErrorCode() == EAGAIN || error.ErrorCode() == EACCES, error.what());
        QCOMPARE(MessageOf(error), QString("I/O error %1").arg(error.ErrorCode()));
    }
    QVERIFY(!file.IsOpen());
    QCOMPARE(OpenDescriptors(), descriptors);

    ::close(writer);
    file.Reset();
    QVERIFY(file.IsOpen());
    file.Close();
}

void TestTextFile::keepsWritersOutWhileOpen() {
    const std::string path = QFile::encodeName(Temp("plain.txt")).toStdString();
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    QVERIFY(other >= 0);
    TTextFile file;
    file.Assign(path);
    file.Reset();

    struct flock writeLock = WholeFileLock(F_WRLCK);
    // While the reader has the file open, another write lock is refused but a shared read lock is
    // granted.
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &writeLock), -1);
    struct flock readLock = WholeFileLock(F_RDLCK);
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &readLock), 0);

    file.Close();
    // other already holds a read lock of its own, which is converted, so only the reader's lock
    // could still block this.
    writeLock = WholeFileLock(F_WRLCK);
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &writeLock), 0);
    ::close(other);
}

void TestTextFile::descriptorIsReadOnlyAndCloseOnExec() {
    TTextFile file;
    file.Assign(QFile::encodeName(Temp("plain.txt")).toStdString());
    file.Reset();
    const int fd = DescriptorOf(Temp("plain.txt"));
    QVERIFY(fd >= 0);
    // Close-on-exec keeps the descriptor out of programs started by exec.
    QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    const int status = ::fcntl(fd, F_GETFL);
    QCOMPARE(status & O_ACCMODE, O_RDONLY);
    // The descriptor is left blocking for the reads that follow.
    QCOMPARE(status & O_NONBLOCK, 0);
    file.Close();
    QCOMPARE(DescriptorOf(Temp("plain.txt")), -1);
}

void TestTextFile::readErrorRaises_data() {
    QTest::addColumn<int>("failingRead");
    QTest::addColumn<QByteArrayList>("linesBefore");
    // lf.txt read a byte at a time: reads 1 to 6 give "1 2 3\n", read 7 is
    // the end-of-text test before the second line.
    QTest::newRow("inside a line") << 4 << QByteArrayList{};
    // Read 7 fails after the first line is complete, so that line is already delivered.
    QTest::newRow("at a line start") << 7 << QByteArrayList{"1 2 3"};
}

void TestTextFile::readErrorRaises() {
    QFETCH(int, failingRead);
    QFETCH(QByteArrayList, linesBefore);

    TFailingReadFile file(failingRead);
    file.Assign(QFile::encodeName(Fixture("lf.txt")).toStdString());
    file.Reset();
    const TReadOutcome outcome = ReadUntilError(file);
    QCOMPARE(outcome.message, QString("I/O error %1").arg(EIO));
    QCOMPARE(outcome.errorCode, EIO);
    QCOMPARE(outcome.lines, linesBefore);
    // A read error leaves the file open, so it must still be closed here.
    QVERIFY(file.IsOpen());
    file.Close();
}

void TestTextFile::closeErrorRaises() {
    TLostDescriptorFile file;
    file.Assign(QFile::encodeName(Temp("plain.txt")).toStdString());
    file.Reset();
    // The hook reported the end at the first read.
    QVERIFY(file.Eof());
    try {
        file.Close();
        QFAIL("the close error went unnoticed");
    } catch (const EInOutError& error) {
        // The descriptor was already closed by the hook, so the reader's close gets EBADF.
        QCOMPARE(error.ErrorCode(), EBADF);
    }
    // Even when Close raises, the reader counts as closed.
    QVERIFY(!file.IsOpen());
}

void TestTextFile::needsAnOpenFile() {
    // Never assigned nor opened: each of the three calls must raise rather than act on no file.
    TTextFile file;
    std::string line;
    QVERIFY_THROWS_EXCEPTION(EInOutError, file.Eof());
    QVERIFY_THROWS_EXCEPTION(EInOutError, file.ReadLn(line));
    QVERIFY_THROWS_EXCEPTION(EInOutError, file.Close());
}

// Builds a main that runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_TTextFile.moc"
