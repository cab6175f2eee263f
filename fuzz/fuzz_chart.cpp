// Painting and zooming one chart page on any values at any size: see
// ChartUnderFuzz.h for the layout of an input.

#include "ChartUnderFuzz.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

TChartUnderFuzz* g_chart = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_chart = new TChartUnderFuzz; // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_chart->PaintAndCheck(std::span(data, size));
    return 0;
}
