#pragma once

#include "BenchPlan.h"
#include "Samples.h"

#include <array>
#include <filesystem>

// Everything measured on one file, one sample per fresh process.
struct FileFigures {
    static constexpr int kPages = 6;

    BenchPlan::TMeasuredFile Plan;
    std::filesystem::path Path;

    Samples Open; // seconds, as are all times
    Samples OpenMinorFaults;
    Samples PeakBytes;        // the process' VmHWM after the first open
    Samples EmptyWindowBytes; // its resident size just before
    Samples Reopen;
    Samples ReopenMinorFaults;
    std::array<Samples, kPages> Switches; // by page
    Samples Zoom;
    Samples Unzoom;

    Samples Floor;
    Samples FloorPeakBytes;
    Samples Gnuplot;
};
