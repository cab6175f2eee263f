#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// The X server the measured windows are shown on: the one DISPLAY names, or
// else an Xvfb that this object starts on a free display number and ends
// when it goes.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":99"
    const QString& Display() const noexcept { return display_; }
    bool StartedHere() const noexcept { return xvfb_ != nullptr; }

private:
    void StartXvfb();

    QString display_;
    std::unique_ptr<QProcess> xvfb_;
};
