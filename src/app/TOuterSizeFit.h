#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Makes a top-level window's size, as it stands when the fit is made, its outer
// size with the window system's frame included. The frame is put around the
// window only after it is shown, so the inside is shrunk by the frame once, as
// soon as the frame is known. Where no frame is drawn nothing changes.
class TOuterSizeFit : public QObject {
    Q_OBJECT

public:
    explicit TOuterSizeFit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QSize outerSize_;
};
