#pragma once

#include "TApplication.h"

#include <QObject>

#include <utility>

// Runs an event handler where Qt calls into the program. An exception that
// escapes the handler goes to the application's default exception box here,
// so none ever travels through Qt's event dispatch.
template <class Handler> void CallHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        TApplication::Instance().HandleException();
    }
}

// Connects `signal` of `sender` to the parameterless handler method of
// `receiver`, which then runs through CallHandler.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        CallHandler([receiver, handler] { (receiver->*handler)(); });
    });
}
