/*
 * Places a dialog on its monitor by arithmetic on the dialog's size plus an estimated window
 * frame.
 */
#include "TDialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint TDialogPlacement::FramePosition(const QRect& monitor, const QSize& frameSize) noexcept {
    // The division rounds toward zero, also when the dialog is taller or wider
    // than the monitor.
    return {monitor.left() + (monitor.width() - frameSize.width()) / 2,
            monitor.top() + (monitor.height() - frameSize.height()) / 3};
}

void TDialogPlacement::Place(QWidget& dialog, const QWidget* activeWindow) {
    const QScreen* monitor =
        activeWindow != nullptr ? activeWindow->screen() : QGuiApplication::primaryScreen();
    if (monitor == nullptr) {
        return;
    }
    QSize frame = dialog.size();
    if (activeWindow != nullptr) {
        // Adds the active window's frame margins: a 400×300 dialog under a window that is 10 wider
        // and 30 taller outside counts as 410×330.
        frame += activeWindow->frameGeometry().size() - activeWindow->size();
    }
    dialog.move(FramePosition(monitor->geometry(), frame));
}
