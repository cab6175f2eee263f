#pragma once

#include <QEventLoop>
#include <QObject>

class QWidget;

// Waits until a widget has been painted on screen: its next paint event has
// been handled, which in Qt's widget painting also hands the window's new
// pixels to the window system, and a round trip to the window system
// (QGuiApplication::sync, on xcb a request answered by the X server) has
// confirmed that the X server has carried out every request sent before.
//
// The paints counted are those that start after construction.
class ScreenPaintWait : public QObject {
public:
    explicit ScreenPaintWait(QWidget& widget);
    ~ScreenPaintWait() override;
    ScreenPaintWait(const ScreenPaintWait&) = delete;
    ScreenPaintWait& operator=(const ScreenPaintWait&) = delete;

    // Runs the event loop until then; throws when it takes longer than ten minutes.
    void Wait();
    // Whether the paint has come already (within a command that processed events itself).
    bool Painted() const noexcept { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    QEventLoop loop_;
    bool painted_ = false;
};
