#pragma once

#include <QSize>
#include <QString>

#include <optional>

// gnuplot, the tool a user would otherwise pick, at its fastest: its `png`
// terminal (libgd) draws the six quantities of a sweep file against height
// into six PNG files, one per chart page of the viewer, each with a line and
// a marker at every point, in one fresh gnuplot process.
class GnuplotRunner {
public:
    // Looks for gnuplot on the PATH, and for its png terminal.
    GnuplotRunner();

    bool Available() const noexcept { return available_; }

    // Seconds from starting gnuplot to its end, the six PNG files of `size`
    // written into `outputDirectory`; nothing when gnuplot fails.
    std::optional<double> Draw(const QString& sweepFile, QSize size,
                               const QString& outputDirectory) const;

private:
    static QString Script(const QString& sweepFile, QSize size, const QString& outputDirectory);

    QString program_;
    bool available_ = false;
};
