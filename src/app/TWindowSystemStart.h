#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// Watches the application object's connection to the window system. Qt ends
// the process with abort() when it cannot connect (no DISPLAY, or a display
// that does not answer), after several lines about its plugins. While the
// watch lasts, Qt's messages are held back; if Qt gives up, one line that
// names the display goes to the standard error and the process ends with
// exit code 1, as a program whose main window cannot be made. Once the
// application object is made, the held messages are passed on.
class TWindowSystemStart {
public:
    // Call before the application object is made, with the path the program was started by.
    static void Watch(const char* programPath);
    // Call once the application object is made.
    static void Started();

private:
    struct THeldMessage {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] static void EndWithoutDisplay();
    static QString DisplayProblem();

    static inline QtMessageHandler previousHandler_ = nullptr;
    static inline std::vector<THeldMessage> held_;
    static inline QString programName_;
};
