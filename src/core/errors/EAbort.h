#pragma once

#include "Exception.h"

// The silent error: the default exception box shows nothing for it.
class EAbort : public Exception {
public:
    explicit EAbort(std::string message = "Operation aborted") : Exception(std::move(message)) {}
    const char* ClassName() const noexcept override { return "EAbort"; }
};
