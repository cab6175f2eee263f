#pragma once

// Stands in for the main window when the program block is built for the test
// of a failing start: this window cannot be built, as if its stored definition
// were missing.

#include "Exception.h"
#include "TPrintingDialogHost.h"

#include <QMainWindow>

class EResNotFound : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EResNotFound"; }
};

class TForm1 : public QMainWindow {
public:
    TForm1() { throw EResNotFound("Resource TForm1 not found"); }
};

inline TForm1* Form1 = nullptr;

// The boxes go to the standard output, where the test reads them.
inline TPrintingDialogHost printedBoxes;
