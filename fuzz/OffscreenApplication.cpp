#include "OffscreenApplication.h"

#include "TApplication.h"

#include <QByteArray>

// Qt's font set-up keeps what fontconfig hands it for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

std::unique_ptr<TApplication> MakeOffscreenApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication::DisableScreenScaling();
    static int argc = 1;
    static char name[] = "Orlivex";
    static char* argv[] = {name, nullptr};
    return std::make_unique<TApplication>(argc, argv);
}
