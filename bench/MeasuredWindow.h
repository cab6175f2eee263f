#pragma once

#include "BenchDialogHost.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>

class TDBChart;
class TForm1;
class TLineSeries;

// The viewer's real main window, shown on the current (offscreen) platform,
// with a load through its Open command measured from the command's start
// until all six charts hold their points in order and the chart on the page
// being shown has been painted into an image.
class MeasuredWindow {
public:
    struct TLoad {
        double seconds = 0;
        // The process' peak resident size during the load, above its size
        // with the window empty just before.
        std::size_t peakBytes = 0;
        // The points each of the six series holds afterwards.
        std::array<std::size_t, 6> points{};
        int messages = 0; // message boxes shown during the load
    };

    MeasuredWindow();
    ~MeasuredWindow();
    MeasuredWindow(const MeasuredWindow&) = delete;
    MeasuredWindow& operator=(const MeasuredWindow&) = delete;

    TForm1& Form() noexcept { return *form_; }
    // The chart on the page being shown.
    TDBChart& ActiveChart() const;

    // Runs the Open command on `path`, the file dialog answered with it.
    TLoad Open(const QString& path);
    // Closes the table, as the next Open would, and gives the freed memory
    // back to the system, so that the next load starts from the empty window.
    void Empty();

private:
    std::array<TLineSeries*, 6> AllSeries() const;

    BenchDialogHost dialogs_;
    std::unique_ptr<TForm1> form_;
    QImage picture_;
};
