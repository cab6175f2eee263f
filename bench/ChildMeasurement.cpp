/*
 * Runs inside the child process. It either times the floor reader on the file, or opens the file
 * in the real main window and then switches pages, reopens and zooms as requested. Every figure is
 * printed as soon as it is known. Each step is checked against the expected line count and against
 * what is on screen, so a wrong load throws instead of giving times. The resident size is printed
 * before the open and the peak right after it, so the peak reflects the load alone.
 */
#include "ChildMeasurement.h"

#include "FloorLoader.h"
#include "MeasuredWindow.h"
#include "ProcessMemory.h"
#include "TApplication.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iomanip>
#include <stdexcept>
#include <string>
#include <utility>

ChildMeasurement::ChildMeasurement(ChildRequest request, std::ostream& out)
    : request_(std::move(request)), out_(out) {}

void ChildMeasurement::Run(int argc, char** argv) {
    if (request_.Kind == ChildRequest::TKind::Floor)
        MeasureFloor();
    else
        MeasureLoad(argc, argv);
}

void ChildMeasurement::Print(const char* key, double value) {
    // Twelve significant digits keep a time such as 0.512345678 s whole in its text.
    out_ << key << ' ' << std::setprecision(12) << value << '\n';
}

void ChildMeasurement::MeasureLoad(int argc, char** argv) {
    TApplication::DisableScreenScaling();
    // Passes only the program name, as argc 1 or 0, so the benchmark's own arguments never reach
    // Qt.
    int programNameOnly = std::min(argc, 1);
    TApplication application(programNameOnly, argv);
    application.Initialize();
    MeasuredWindow window;
    const QString path = QString::fromStdString(request_.File);
    Print("chart_width", window.ChartSize().width());
    Print("chart_height", window.ChartSize().height());
    // The parent subtracts this size from the peak to get the bytes per line.
    Print("empty_window_bytes", double(ProcessMemory::ResidentBytes()));

    const MeasuredWindow::TOpen open = window.Open(path);
    // The peak is read before the switches, reopen and zooms can raise it.
    Print("peak_bytes", double(ProcessMemory::HighWaterMarkBytes()));
    Print("open_seconds", open.seconds);
    Print("open_minor_faults", double(open.minorPageFaults));
    window.CheckLoaded(request_.Lines);
    window.CheckOnScreen();
    if (request_.Switches)
        MeasureSwitches(window);
    if (request_.Reopen) {
        const MeasuredWindow::TOpen reopen = window.Open(path);
        Print("reopen_seconds", reopen.seconds);
        Print("reopen_minor_faults", double(reopen.minorPageFaults));
        window.CheckLoaded(request_.Lines);
        window.CheckOnScreen();
    }
    MeasureZooms(window);
}

// Every other page in turn, then back to the first, which the load showed.
void ChildMeasurement::MeasureSwitches(MeasuredWindow& window) {
    for (int step = 1; step <= window.PageCount(); ++step) {
        // With N pages the steps visit pages 1 to N−1 and then page 0, the one the load showed.
        const int page = step % window.PageCount();
        const std::string key = "switch" + std::to_string(page) + "_seconds";
        Print(key.c_str(), window.SwitchTo(page));
        window.CheckOnScreen();
    }
}

void ChildMeasurement::MeasureZooms(MeasuredWindow& window) {
    for (int zoom = 0; zoom < request_.Zooms; ++zoom) {
        Print("zoom_seconds", window.ZoomIn());
        window.CheckOnScreen();
        Print("unzoom_seconds", window.ZoomOut());
        window.CheckOnScreen();
    }
}

void ChildMeasurement::MeasureFloor() {
    FloorLoader floor;
    QElapsedTimer timer;
    timer.start();
    floor.Load(request_.File);
    Print("floor_seconds", double(timer.nsecsElapsed()) * 1e-9);
    Print("floor_peak_bytes", double(ProcessMemory::HighWaterMarkBytes()));
    // The line count is checked after the times are printed, and a mismatch throws so the parent
    // does not use the run.
    if (floor.Records() != request_.Lines)
        throw std::runtime_error("the floor reader read " + std::to_string(floor.Records()) +
                                 " lines, not " + std::to_string(request_.Lines));
}
