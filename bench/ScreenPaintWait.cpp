#include "ScreenPaintWait.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

constexpr int kTimeoutMilliseconds = 10 * 60 * 1000;

} // namespace

ScreenPaintWait::ScreenPaintWait(QWidget& widget) : widget_(widget) {
    widget_.installEventFilter(this);
}

ScreenPaintWait::~ScreenPaintWait() {
    widget_.removeEventFilter(this);
}

// The filter sees the paint event before the widget does; the loop ends with
// the next event after it, once the paint and the flush of the window that
// follows it in the same update have returned.
bool ScreenPaintWait::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
    }
    return false;
}

void ScreenPaintWait::Wait() {
    if (!painted_) {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop_, &QEventLoop::quit);
        timeout.start(kTimeoutMilliseconds);
        loop_.exec();
        if (!painted_)
            throw std::runtime_error("the chart was not painted within ten minutes");
    }
    QGuiApplication::sync();
}
