#include "TOuterSizeFit.h"

#include <QEvent>
#include <QWidget>

TOuterSizeFit::TOuterSizeFit(QWidget& window)
    : QObject(&window), window_(window), outerSize_(window.size()) {
    window_.installEventFilter(this);
}

bool TOuterSizeFit::eventFilter(QObject* watched, QEvent* event) {
    // A window manager reports the frame it has put around the window with the
    // move or resize that follows.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &window_ && placed) {
        const QSize frame = window_.frameGeometry().size() - window_.size();
        if (!frame.isNull()) {
            window_.removeEventFilter(this);
            window_.resize(outerSize_ - frame);
        }
    }
    return false;
}
