#pragma once

#include <QString>

class QWidget;

// Gives the top-level `window` the icon name `name`: the label that task bars,
// window lists and a minimised window show for it, as opposed to its caption.
// On X11 both the EWMH name (_NET_WM_ICON_NAME, which Qt sets) and the older
// ICCCM WM_ICON_NAME (which Qt leaves unset) carry it.
void SetWindowIconName(QWidget& window, const QString& name);
