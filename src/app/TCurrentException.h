#pragma once

#include <QString>

// What the error boxes report of the exception being handled.
struct TCurrentException {
    enum class TKind {
        Abort,   // EAbort or a class derived from it: reported by nothing
        Error,   // our own Exception classes and the standard library's exceptions
        Foreign, // an object of any other type: only its type is known
    };

    TKind kind;
    QString className;
    QString message;

    // Describes the exception being handled; call only inside a catch block.
    // Exhausted memory is reported as EOutOfMemory.
    static TCurrentException Describe();
};
