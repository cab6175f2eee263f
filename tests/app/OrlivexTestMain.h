#pragma once

#include "TApplication.h"

#include <QTest>

// The main function of a test that runs the program's event handlers: they
// need the program's own application object, made as the program block makes it.
#define ORLIVEX_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[]) {                                                             \
        TApplication::DisableScreenScaling();                                                      \
        int programNameOnly = 1;                                                                   \
        TApplication application(programNameOnly, argv);                                           \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
