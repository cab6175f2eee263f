#include "WindowIconName.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool IsLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

// A text property is Latin-1 (type STRING) by the ICCCM; a name beyond Latin-1
// goes as UTF8_STRING, as Xlib's Xutf8SetWMProperties writes it.
void SetIcccmIconName(xcb_connection_t* connection, xcb_window_t window, const QString& name) {
    const bool latin1 = IsLatin1(name);
    const QByteArray bytes = latin1 ? name.toLatin1() : name.toUtf8();
    const xcb_atom_t type =
        latin1 ? xcb_atom_t{XCB_ATOM_STRING} : InternAtom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_ICON_NAME, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.constData());
    xcb_flush(connection);
}

} // namespace

void SetWindowIconName(QWidget& window, const QString& name) {
    window.setWindowIconText(name);
    // Another window system may still offer the X11 interface, with no connection behind it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr) {
        SetIcccmIconName(connection, static_cast<xcb_window_t>(window.winId()), name);
    }
}
