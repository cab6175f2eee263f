#pragma once

#include "Exception.h"

// An index outside a list, such as a tenth field on a line.
class EListError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EListError"; }
};
