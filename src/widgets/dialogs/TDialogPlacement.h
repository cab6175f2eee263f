#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the file dialog appears: horizontally centred on the monitor of the
// program's active window, with a third of the height that the dialog leaves
// free above it and two thirds below it.
class TDialogPlacement {
public:
    // The top-left corner of a dialog whose outer frame measures `frameSize`, on
    // `monitor` (the whole screen, task bars included).
    static QPoint FramePosition(const QRect& monitor, const QSize& frameSize) noexcept;
    // Moves the not yet shown `dialog` there, on the monitor of `activeWindow`
    // (the primary screen without one). Its window frame is taken to be as wide
    // as that of the active window, since the window manager adds it only on showing.
    static void Place(QWidget& dialog, const QWidget* activeWindow);
};
