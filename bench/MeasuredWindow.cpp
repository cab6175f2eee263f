#include "MeasuredWindow.h"

#include "PeakMemory.h"
#include "TDBChart.h"
#include "TLineSeries.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <stdexcept>

MeasuredWindow::MeasuredWindow() : form_(std::make_unique<TForm1>()) {
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        throw std::runtime_error("the main window was not shown");
    QCoreApplication::processEvents();
}

MeasuredWindow::~MeasuredWindow() = default;

TDBChart& MeasuredWindow::ActiveChart() const {
    auto* chart = form_->PC->currentWidget()->findChild<TDBChart*>();
    if (chart == nullptr)
        throw std::logic_error("the page shown holds no chart");
    return *chart;
}

std::array<TLineSeries*, 6> MeasuredWindow::AllSeries() const {
    return {form_->Series1,     form_->LineSeries1, form_->LineSeries2,
            form_->LineSeries3, form_->LineSeries4, form_->LineSeries5};
}

void MeasuredWindow::Empty() {
    form_->mtData.Close();
    QCoreApplication::processEvents();
    PeakMemory::ReleaseFreedMemory();
}

MeasuredWindow::TLoad MeasuredWindow::Open(const QString& path) {
    TDBChart& chart = ActiveChart();
    picture_ = QImage(chart.size(), QImage::Format_RGB32);
    dialogs_.SetFileToOpen(path);
    const int messagesBefore = dialogs_.MessagesShown();
    const std::size_t emptyWindow = PeakMemory::ResidentBytes();
    PeakMemory::ResetHighWaterMark();

    QElapsedTimer timer;
    timer.start();
    form_->actOpenFileExecute();
    // Reading the points in order is what settles a series whose points came
    // out of order; then the page shown is painted once.
    for (TLineSeries* series : AllSeries())
        series->Points();
    chart.render(&picture_);
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    // What the command left for the event loop: the window's own repaint and the cursor's return.
    QCoreApplication::processEvents();

    TLoad load;
    load.seconds = seconds;
    load.peakBytes = std::max(PeakMemory::HighWaterMarkBytes(), emptyWindow) - emptyWindow;
    const auto series = AllSeries();
    for (std::size_t i = 0; i < series.size(); ++i)
        load.points[i] = series[i]->Count();
    load.messages = dialogs_.MessagesShown() - messagesBefore;
    return load;
}
