/*
 * Defines QGuiApplication's three override-cursor functions inside this executable, so calls from
 * the viewer's code reach these first. Each one bumps its static counter and then forwards the
 * call to Qt's own function, which is found through the dynamic linker. The counters are plain
 * ints shared by every caller until Reset sets them back to zero.
 */
#include "OverrideCursorCounter.h"

#include <QCursor>
#include <QGuiApplication>

#include <dlfcn.h>

namespace {

// Qt's own definition of the function with this mangled name: the next one
// after this executable's in the dynamic linker's search order.
template <class TFunction> TFunction QtFunction(const char* mangledName) {
    // RTLD_NEXT skips this executable's own definition, so the lookup yields Qt's function instead
    // of the wrapper itself. The mangled name must match the signature exactly.
    void* const function = dlsym(RTLD_NEXT, mangledName);
    if (function == nullptr)
        qFatal("Qt has no %s", mangledName);
    return reinterpret_cast<TFunction>(function);
}

using TCursorCall = void (*)(const QCursor&);
using TPlainCall = void (*)();

} // namespace

void OverrideCursorCounter::Reset() noexcept {
    sets_ = 0;
    changes_ = 0;
    restores_ = 0;
}

void OverrideCursorCounter::Count(TCall call) noexcept {
    switch (call) {
    case TCall::Set:
        ++sets_;
        break;
    case TCall::Change:
        ++changes_;
        break;
    case TCall::Restore:
        ++restores_;
        break;
    }
}

void QGuiApplication::setOverrideCursor(const QCursor& cursor) {
    // The static local makes the lookup happen once, on the first call, and makes it reused on
    // every later call.
    static const auto qt =
        QtFunction<TCursorCall>("_ZN15QGuiApplication17setOverrideCursorERK7QCursor");
    OverrideCursorCounter::Count(OverrideCursorCounter::TCall::Set);
    qt(cursor);
}

void QGuiApplication::changeOverrideCursor(const QCursor& cursor) {
    static const auto qt =
        QtFunction<TCursorCall>("_ZN15QGuiApplication20changeOverrideCursorERK7QCursor");
    OverrideCursorCounter::Count(OverrideCursorCounter::TCall::Change);
    qt(cursor);
}

void QGuiApplication::restoreOverrideCursor() {
    static const auto qt = QtFunction<TPlainCall>("_ZN15QGuiApplication21restoreOverrideCursorEv");
    OverrideCursorCounter::Count(OverrideCursorCounter::TCall::Restore);
    qt();
}
