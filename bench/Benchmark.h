#pragma once

#include "GnuplotRunner.h"
#include "Samples.h"
#include "SweepFileGenerator.h"

#include <QTemporaryDir>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class MeasuredWindow;

// The benchmark of the viewer's loading and drawing of large sweep files: it
// writes its own files, loads each through the real main window's Open
// command and through the floor loader, has gnuplot draw it where gnuplot is
// installed, times the repaint of a chart of a million points, watches the
// wait cursor, and prints the figures, their ratios and each target met or
// missed.
class Benchmark {
public:
    explicit Benchmark(std::ostream& out);

    // Runs everything and prints the tables; true when every target is met.
    bool Run();

private:
    using THeightOrder = SweepFileGenerator::THeightOrder;

    struct TFileResult {
        SweepFileGenerator::TFileSpec spec;
        std::filesystem::path path;
        Samples ours;  // seconds
        Samples floor; // seconds
        std::size_t peakBytes = 0;
        std::optional<double> gnuplot; // seconds
        bool complete = true;          // every series got one point per line, and no message showed
    };

    struct TTarget {
        std::string name;
        std::string measured;
        std::string limit;
        std::optional<bool> met; // nothing: not measurable here
    };

    void PrintSetting() const;
    void GenerateFiles();
    void MeasureLoads(MeasuredWindow& window);
    void MeasureFile(MeasuredWindow& window, TFileResult& result) const;
    void MeasureCursorAndRepaint(MeasuredWindow& window);

    const TFileResult& Find(std::size_t lines, THeightOrder order) const;
    double OursOverFloor(const TFileResult& result) const;
    std::optional<double> GnuplotOverOurs(const TFileResult& result) const;
    double Growth(THeightOrder order) const;
    double FallingOverRising(std::size_t lines) const;

    void PrintLoads() const;
    void PrintRatios() const;
    void PrintRepaintAndCursor() const;
    std::vector<TTarget> Targets() const;
    void AddSpeedTargets(std::vector<TTarget>& targets) const;
    void AddMemoryTargets(std::vector<TTarget>& targets) const;
    void AddDrawingTargets(std::vector<TTarget>& targets) const;
    bool PrintTargets() const;

    std::ostream& out_;
    QTemporaryDir directory_;
    GnuplotRunner gnuplot_;
    std::vector<TFileResult> results_;
    Samples repaintUnzoomed_;
    Samples repaintZoomed_;
    std::size_t repaintPoints_ = 0;
    int cursorSets_ = 0;
    int cursorChanges_ = 0;
    int cursorRestores_ = 0;
    std::size_t cursorPosts_ = 0;
    std::size_t cursorPostsWaiting_ = 0;
};
