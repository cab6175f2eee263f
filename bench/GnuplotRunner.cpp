/*
 * Checks once, at construction, that gnuplot is on the PATH and lists a png terminal. After that,
 * Draw writes a script into the output directory and times one gnuplot run over it. Script sets
 * one terminal and emits one plot per kPages entry, each into its own PNG and each plotting column
 * 3 against that page's column. Draw returns nothing when gnuplot is unavailable, the script
 * cannot be written, or gnuplot exits abnormally or with a nonzero code.
 */
#include "GnuplotRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace {

struct Page {
    int column; // 1-based column of the page's quantity; height is column 3
    const char* colour;
    const char* name;
};

// The viewer's pages, in page order, with their series colours.
constexpr std::array<Page, 6> kPages{{
    {6, "#ff0000", "SWR"},
    {4, "#ff0000", "R"},
    {5, "#0080ff", "jX"},
    {7, "#008040", "Ga"},
    {8, "#0000ff", "FB"},
    {9, "#ff0080", "Elevation"},
}};

// Runs gnuplot to its end; its exit code, or nothing when it did not run.
std::optional<int> Run(const QString& program, const QStringList& arguments,
                       QString* output = nullptr) {
    QProcess process;
    // Merged channels let the terminal listing be read whichever channel gnuplot writes it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With a terminal-like input gnuplot would page its output and wait for keys.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // A process that failed to start or crashed gives nothing. A nonzero exit code is returned as
    // it is, for the caller to judge.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    if (output != nullptr)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

} // namespace

GnuplotRunner::GnuplotRunner()
    : program_(QStandardPaths::findExecutable(QStringLiteral("gnuplot"))) {
    if (program_.isEmpty())
        return;
    QString terminals;
    // "set terminal" with no name lists the terminals. The spaces around "png" match it as a whole
    // name, so a longer name beginning with png does not count.
    available_ =
        Run(program_, {QStringLiteral("-e"), QStringLiteral("set terminal")}, &terminals) == 0 &&
        terminals.contains(QStringLiteral(" png "));
}

std::optional<double> GnuplotRunner::Draw(const QString& sweepFile, QSize size,
                                          const QString& outputDirectory) const {
    if (!available_)
        return std::nullopt;
    const QString scriptPath = QDir(outputDirectory).filePath(QStringLiteral("six-charts.gp"));
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    script.write(Script(sweepFile, size, outputDirectory).toUtf8());
    script.close();
    QElapsedTimer timer;
    // The clock starts after the script has been written, so it covers only gnuplot's own run,
    // start-up included.
    timer.start();
    if (Run(program_, {scriptPath}) != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) * 1e-9;
}

QString GnuplotRunner::Script(const QString& sweepFile, QSize size,
                              const QString& outputDirectory) {
    // Each "set output" switches the file before its plot, for example "plot 'f' using 3:6 ..."
    // for SWR into SWR.png. The final "unset output" closes the last PNG.
    QString text =
        QStringLiteral("set terminal png size %1,%2\n").arg(size.width()).arg(size.height());
    text += QStringLiteral("set xlabel 'height'\nunset key\n");
    for (const Page& page : kPages) {
        text += QStringLiteral("set output '%1'\n")
                    .arg(QDir(outputDirectory).filePath(QLatin1String(page.name) + ".png"));
        text += QStringLiteral("set ylabel '%1'\n").arg(QLatin1String(page.name));
        text += QStringLiteral("plot '%1' using 3:%2 with linespoints pointtype 5 pointsize 0.4 "
                               "linecolor rgb '%3'\n")
                    .arg(sweepFile)
                    .arg(page.column)
                    .arg(QLatin1String(page.colour));
    }
    text += QStringLiteral("unset output\n");
    return text;
}
