#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct TRun {
    int exitCode;
    QString output;
};

// Runs a build of the program block, as a user starts the program, with the
// given arguments, which the program ignores.
TRun RunProgram(const QString& program, const QStringList& arguments,
                const QString& closeBy = QString()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORLIVEX_TEST_CLOSE_BY"), closeBy);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {-1, QString::fromLocal8Bit(process.readAllStandardError())};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// Runs the real executable as started from a terminal outside any graphical
// session: no platform chosen, and DISPLAY unset (`display` empty) or naming
// `display`. Its standard error is the output.
TRun RunWithDisplay(const QString& display) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORLIVEX_EXECUTABLE), {});
    const bool ended = process.waitForFinished(60000);
    const int exitCode =
        ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    process.kill();
    process.waitForFinished();
    return {exitCode, QString::fromLocal8Bit(process.readAllStandardError())};
}

// A display number with no X server on this machine: neither its socket nor its lock file exists.
QString DisplayWithoutServer() {
    int number = 4711;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void closingEndsWithExitCodeZero_data();
    void closingEndsWithExitCodeZero();
    void windowThatCannotBeBuiltEndsWithExitCodeOne();
    void noDisplayEndsWithExitCodeOne_data();
    void noDisplayEndsWithExitCodeOne();
};

void TestProgram::closingEndsWithExitCodeZero_data() {
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("Exit command") << "exit" << QStringList();
    QTest::newRow("close box") << "close box" << QStringList();
    QTest::newRow("arguments ignored")
        << "exit" << QStringList{"-platform", "no-such-platform", "sweep.txt"};
}

void TestProgram::closingEndsWithExitCodeZero() {
    QFETCH(QString, closeBy);
    QFETCH(QStringList, arguments);
    const TRun run = RunProgram(QStringLiteral(ORLIVEX_CLOSING_RUN), arguments, closeBy);
    QCOMPARE(run.output, QString()); // no box
    QCOMPARE(run.exitCode, 0);
}

void TestProgram::windowThatCannotBeBuiltEndsWithExitCodeOne() {
    const TRun run = RunProgram(QStringLiteral(ORLIVEX_FAILING_START), {});
    QCOMPARE(run.output, QStringLiteral("Application Error\n"
                                        "Exception EResNotFound in module Orlivex at 00000000.\n"
                                        "Resource TForm1 not found.\n"));
    QCOMPARE(run.exitCode, 1);
}

void TestProgram::noDisplayEndsWithExitCodeOne_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message");
    QTest::newRow("DISPLAY not set")
        << QString() << "Orlivex: no display to show the window on: DISPLAY is not set.\n";
    const QString display = DisplayWithoutServer();
    QTest::newRow("display without a server")
        << display
        << QStringLiteral("Orlivex: cannot connect to the display \"%1\" to show the window on.\n")
               .arg(display);
}

// One line that says why, and exit code 1, as when the main window cannot be built; no abort.
void TestProgram::noDisplayEndsWithExitCodeOne() {
    QFETCH(QString, display);
    QFETCH(QString, message);
    const TRun run = RunWithDisplay(display);
    QCOMPARE(run.output, message);
    QCOMPARE(run.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
