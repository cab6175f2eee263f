#pragma once

#include "Exception.h"

// Misuse of the results table; the message starts with the table's name.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EDatabaseError"; }
};
