// The program block: builds the main window and runs the message loop until
// the window is closed.
#include "TApplication.h"
#include "TQtTranslator.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    TApplication::DisableScreenScaling();
    TApplication Application(argc, argv);
    TQtTranslator::InstallInto(Application);
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
