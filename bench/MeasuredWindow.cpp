/*
 * Drives the viewer's main window as a user would and times each action until the affected chart
 * has been painted. Every timed method sets up a ScreenPaintWait on the chart before it starts the
 * clock, so the paint cannot slip past, and it reads the clock only after Wait returns. The
 * constructor has already shown the window and waited for its first paint. CheckLoaded and
 * CheckOnScreen then confirm that a timed open really loaded the file and that the screen shows
 * what the chart draws.
 */
#include "MeasuredWindow.h"

#include "ProcessMemory.h"
#include "ScreenPaintWait.h"
#include "TDBChart.h"
#include "TLineSeries.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <stdexcept>
#include <string>

namespace {

double Seconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) * 1e-9;
}

} // namespace

MeasuredWindow::MeasuredWindow() : form_(std::make_unique<TForm1>()) {
    // The watcher goes in before show() so that the first paint, which show may trigger, is not
    // missed.
    ScreenPaintWait firstPaint(ShownChart());
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        throw std::runtime_error("the main window was not shown");
    firstPaint.Wait();
}

MeasuredWindow::~MeasuredWindow() = default;

TDBChart& MeasuredWindow::ChartOn(int page) const {
    // A page is an index into PC's widgets, and its chart is searched for among that page's
    // descendants.
    auto* chart = form_->PC->widget(page)->findChild<TDBChart*>();
    if (chart == nullptr)
        throw std::logic_error("page " + std::to_string(page) + " holds no chart");
    return *chart;
}

TDBChart& MeasuredWindow::ShownChart() const {
    return ChartOn(form_->PC->currentIndex());
}

int MeasuredWindow::PageCount() const {
    return form_->PC->count();
}

QSize MeasuredWindow::ChartSize() const {
    return ShownChart().size();
}

MeasuredWindow::TOpen MeasuredWindow::Open(const QString& path) {
    // The dialog host answers the file dialog that the Open command raises with this path, so no
    // one has to click.
    dialogs_.SetFileToOpen(path);
    ScreenPaintWait paint(ShownChart());
    // Faults are read before the clock starts. The difference counts those taken by the open and
    // by its paint.
    const long faultsBefore = ProcessMemory::MinorPageFaults();
    QElapsedTimer timer;
    timer.start();
    form_->actOpenFile->trigger();
    // A chart painted while the command still ran would stop the clock before the user sees the
    // file.
    if (paint.Painted())
        throw std::runtime_error("the chart was painted before the Open command returned");
    paint.Wait();
    return {Seconds(timer), ProcessMemory::MinorPageFaults() - faultsBefore};
}

void MeasuredWindow::CheckLoaded(std::size_t lines) const {
    if (dialogs_.MessagesShown() != 0)
        throw std::runtime_error("the load showed the message " +
                                 dialogs_.LastMessage().toStdString());
    // The table and each of the six series must all hold one record per line of the file.
    if (form_->mtData.RecordCount() != lines)
        throw std::runtime_error("the table holds " + std::to_string(form_->mtData.RecordCount()) +
                                 " records, not " + std::to_string(lines));
    for (const TLineSeries* series : {form_->Series1, form_->LineSeries1, form_->LineSeries2,
                                      form_->LineSeries3, form_->LineSeries4, form_->LineSeries5})
        if (series->Count() != lines)
            throw std::runtime_error("a series holds " + std::to_string(series->Count()) +
                                     " points, not " + std::to_string(lines));
}

void MeasuredWindow::CheckOnScreen() const {
    TDBChart& chart = ShownChart();
    // grabWindow takes coordinates relative to the window, so the chart's corner is mapped into
    // the form's coordinates.
    const QPoint corner = chart.mapTo(form_.get(), QPoint(0, 0));
    const QImage shown =
        form_->screen()
            ->grabWindow(form_->winId(), corner.x(), corner.y(), chart.width(), chart.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    // Both images are converted to RGB32 so that a difference in pixel format alone cannot make
    // equal pixels compare unequal.
    const QImage drawn = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown != drawn)
        throw std::runtime_error("the X server does not show the chart as it draws itself");
}

double MeasuredWindow::SwitchTo(int page) {
    // The watcher is on the target page's chart, because that chart, not the one shown now, paints
    // after the switch.
    ScreenPaintWait paint(ChartOn(page));
    QElapsedTimer timer;
    timer.start();
    form_->PC->setCurrentIndex(page);
    paint.Wait();
    return Seconds(timer);
}

double MeasuredWindow::ZoomIn() {
    TDBChart& chart = ShownChart();
    const QRect plot = chart.Layout().Plot;
    // With a plot 800 pixels wide starting at x 50, middle is 450 and halfTenth is 40, so the zoom
    // spans 410 to 490, a tenth of the width.
    const int middle = plot.left() + plot.width() / 2;
    const int halfTenth = plot.width() / 20;
    ScreenPaintWait paint(chart);
    QElapsedTimer timer;
    timer.start();
    chart.ZoomRect({middle - halfTenth, plot.top()}, {middle + halfTenth, plot.bottom()});
    paint.Wait();
    return Seconds(timer);
}

double MeasuredWindow::ZoomOut() {
    TDBChart& chart = ShownChart();
    ScreenPaintWait paint(chart);
    QElapsedTimer timer;
    timer.start();
    chart.UndoZoom();
    paint.Wait();
    return Seconds(timer);
}
