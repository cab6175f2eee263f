#pragma once

#include "Exception.h"

// Exhausted memory, reported like any other error instead of ending the process.
class EOutOfMemory : public Exception {
public:
    explicit EOutOfMemory(std::string message = "Out of memory") : Exception(std::move(message)) {}
    const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};
