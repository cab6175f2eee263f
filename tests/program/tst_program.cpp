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

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void closingEndsWithExitCodeZero_data();
    void closingEndsWithExitCodeZero();
    void windowThatCannotBeBuiltEndsWithExitCodeOne();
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

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
