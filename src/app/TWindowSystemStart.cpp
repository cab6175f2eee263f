#include "TWindowSystemStart.h"

#include "ApplicationTitle.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Qt may log from any of its threads.
std::mutex heldMessagesLock;

} // namespace

void TWindowSystemStart::Watch(const char* programPath) {
    programName_ = ApplicationTitleFromPath(QString::fromLocal8Bit(programPath));
    previousHandler_ = qInstallMessageHandler(&TWindowSystemStart::HoldMessage);
}

void TWindowSystemStart::Started() {
    qInstallMessageHandler(previousHandler_);
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(heldMessagesLock);
        held.swap(held_);
    }
    for (const THeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler_(message.type, context, message.text);
    }
}

// Qt's only fatal message while its application object is made is that no
// platform plugin could start.
void TWindowSystemStart::HoldMessage(QtMsgType type, const QMessageLogContext& context,
                                     const QString& text) {
    if (type == QtFatalMsg) {
        EndWithoutDisplay();
    }
    const std::lock_guard lock(heldMessagesLock);
    held_.push_back({type, QByteArray(context.category), text});
}

// The application object is half made: nothing of it may run down, so the
// process ends at once.
void TWindowSystemStart::EndWithoutDisplay() {
    const QByteArray line =
        (programName_ + QStringLiteral(": ") + DisplayProblem() + u'\n').toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

QString TWindowSystemStart::DisplayProblem() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QStringLiteral("xcb"))) {
        return QStringLiteral("cannot start the window system \"%1\" to show the window on.")
            .arg(platform);
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("no display to show the window on: DISPLAY is not set.");
    }
    return QStringLiteral("cannot connect to the display \"%1\" to show the window on.")
        .arg(display);
}
