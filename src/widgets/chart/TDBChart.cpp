#include "TDBChart.h"

#include "TLineSeries.h"

// Placeholder until the chart layer lands: an empty widget with the settings.
TDBChart::TDBChart(QWidget* parent) : QWidget(parent) {}
TDBChart::~TDBChart() = default;
QString TDBChart::leftAxisTitle() const { return {}; }
void TDBChart::setLeftAxisTitle(const QString&) {}
QString TDBChart::bottomAxisTitle() const { return {}; }
void TDBChart::setBottomAxisTitle(const QString&) {}
double TDBChart::leftAxisIncrement() const { return 0.0; }
void TDBChart::setLeftAxisIncrement(double) {}
TLineSeries* TDBChart::AddSeries(std::unique_ptr<TLineSeries> series) { return series.release(); }
void TDBChart::Loaded() {}
