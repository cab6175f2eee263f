/*
 * Finds the X display for the measured windows. If DISPLAY is set, that display is used; otherwise
 * Xvfb is started and asked for a free display number, which is read back from its output. The
 * destructor ends only a server started here, waiting at most as long as startup was allowed.
 */
#include "VirtualScreen.h"

#include <QStandardPaths>

#include <stdexcept>

namespace {

// Thirty seconds, used both for Xvfb to report its display and for it to exit.
constexpr int kStartMilliseconds = 30'000;

} // namespace

VirtualScreen::VirtualScreen() : display_(qEnvironmentVariable("DISPLAY")) {
    if (display_.isEmpty())
        StartXvfb();
}

VirtualScreen::~VirtualScreen() {
    // Nothing was started when DISPLAY was set.
    if (!xvfb_)
        return;
    xvfb_->terminate();
    xvfb_->waitForFinished(kStartMilliseconds);
}

// Xvfb picks a free display number itself and writes it to the descriptor
// -displayfd names, here its standard output.
void VirtualScreen::StartXvfb() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        throw std::runtime_error("no DISPLAY and no Xvfb: install the package xvfb");
    xvfb_ = std::make_unique<QProcess>();
    xvfb_->setStandardInputFile(QProcess::nullDevice());
    xvfb_->setStandardErrorFile(QProcess::nullDevice());
    xvfb_->start(program,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    // Waits until a complete line has arrived. Each wait may last up to thirty seconds, and a
    // timeout throws.
    while (!xvfb_->canReadLine()) {
        if (!xvfb_->waitForReadyRead(kStartMilliseconds))
            throw std::runtime_error("Xvfb did not start");
    }
    // A reported "99\n" becomes ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(xvfb_->readLine()).trimmed();
}
