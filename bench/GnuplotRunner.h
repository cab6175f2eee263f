#pragma once

#include <QSize>
#include <QString>

#include <optional>

// gnuplot, the tool a user would otherwise pick: draws the six quantities of a
// sweep file against height into six PNG files, one per chart page of the
// viewer, each with a line and a marker at every point.
class GnuplotRunner {
public:
    // Looks for gnuplot on the PATH and for a PNG terminal it offers
    // (pngcairo, else the libgd png terminal).
    GnuplotRunner();

    bool Available() const noexcept { return !terminal_.isEmpty(); }
    const QString& Terminal() const noexcept { return terminal_; }

    // Seconds from starting gnuplot to its end, the six PNG files of `size`
    // written into `outputDirectory`; nothing when gnuplot fails.
    std::optional<double> Draw(const QString& sweepFile, QSize size,
                               const QString& outputDirectory) const;

private:
    QString Script(const QString& sweepFile, QSize size, const QString& outputDirectory) const;

    QString program_;
    QString terminal_;
};
