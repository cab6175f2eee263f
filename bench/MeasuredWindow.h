#pragma once

#include "BenchDialogHost.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <memory>

class TDBChart;
class TForm1;

// The viewer's real main window, shown on the platform the process runs on
// (xcb under the benchmark), and the user's actions on it, each timed until
// the chart it shows has been painted on screen (ScreenPaintWait).
class MeasuredWindow {
public:
    struct TOpen {
        double seconds = 0;
        long minorPageFaults = 0;
    };

    // Shows the window and waits for its first paint.
    MeasuredWindow();
    ~MeasuredWindow();
    MeasuredWindow(const MeasuredWindow&) = delete;
    MeasuredWindow& operator=(const MeasuredWindow&) = delete;

    // The Open command, its file dialog answered with `path`: from the
    // command's start until the page shown is painted with the file's curve.
    TOpen Open(const QString& path);
    // Throws unless the table and each of the six series hold `lines` records
    // and no message box was shown.
    void CheckLoaded(std::size_t lines) const;
    // Throws unless the X server shows the chart of the page shown as the
    // chart draws itself now: the clock stopped at the paint the user waits for.
    void CheckOnScreen() const;
    // Brings a page to the front, as a click on its tab does.
    double SwitchTo(int page);
    // A zoom of the page shown to the middle tenth of its plot's width, the
    // whole height; and back.
    double ZoomIn();
    double ZoomOut();

    int PageCount() const;
    QSize ChartSize() const;

private:
    TDBChart& ChartOn(int page) const;
    TDBChart& ShownChart() const;

    BenchDialogHost dialogs_;
    std::unique_ptr<TForm1> form_;
};
