/*
 * Show sets the wait cursor once and posts a zero-timer whose Restore, run when the event loop
 * resumes, undoes it and clears the flag.
 */
#include "TGlassCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

void TGlassCursor::Show() {
    if (showing_)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    showing_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &TGlassCursor::Restore);
}

void TGlassCursor::Restore() {
    QGuiApplication::restoreOverrideCursor();
    showing_ = false;
}
