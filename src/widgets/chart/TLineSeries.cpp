#include "TLineSeries.h"

// Placeholder until the chart layer lands: a series without points.
std::size_t TLineSeries::Count() const { return 0; }
double TLineSeries::XValue(std::size_t) const { return 0.0; }
double TLineSeries::YValue(std::size_t) const { return 0.0; }
bool TLineSeries::HasColor(std::size_t) const { return false; }
