/*
 * Runs one measurement in a fresh copy of the program and returns the figures that copy printed on
 * its standard output. Each call starts and waits for its own process, so calls share only the
 * program path and the environment.
 */
#include "ChildRunner.h"

#include "ChildRequest.h"

#include <QProcess>

#include <stdexcept>
#include <utility>

ChildRunner::ChildRunner(QString program, QProcessEnvironment environment)
    : program_(std::move(program)), environment_(std::move(environment)) {}

ChildFigures ChildRunner::Run(const ChildRequest& request) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program_, request.Arguments());
    // -1 waits with no time limit. The result is also false when the process never started, so
    // that case throws below too.
    const bool finished = process.waitForFinished(-1);
    // The error output is read before the check so that it can go into the exception's message.
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("the measuring process " + program_.toStdString() + " " +
                                 request.Arguments().join(' ').toStdString() +
                                 " failed: " + errors.toStdString());
    return ChildFigures::Parse(process.readAllStandardOutput().toStdString());
}
