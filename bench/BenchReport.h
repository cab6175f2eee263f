#pragma once

#include "BenchPlan.h"
#include "FileFigures.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class Samples;

// The benchmark's figures as Markdown tables: the loads against the floor
// and gnuplot, the first switch to each page, zoom and unzoom, the growth
// with the file's size, and each target of the user's wait met or not.
class BenchReport {
public:
    BenchReport(const BenchPlan& plan, const std::vector<FileFigures>& figures,
                bool gnuplotAvailable);

    void Print(std::ostream& out) const;

private:
    struct TTarget {
        std::string Name;
        std::string Measured;
        std::string Limit;
        std::optional<bool> Met; // nothing: not measured in this run
    };

    void PrintLoads(std::ostream& out) const;
    void PrintSwitches(std::ostream& out) const;
    void PrintZooms(std::ostream& out) const;
    void PrintGrowth(std::ostream& out) const;
    void PrintTargets(std::ostream& out) const;
    void AddOpenTargets(std::vector<TTarget>& targets) const;
    void AddSizeTargets(std::vector<TTarget>& targets) const;
    void AddDrawingTargets(std::vector<TTarget>& targets) const;

    const FileFigures* Find(std::size_t lines, BenchPlan::THeightOrder order) const;
    static std::string Name(const FileFigures& figures);
    static std::string TimeText(const Samples& seconds);
    static Samples PeakBytesPerLine(const FileFigures& figures);
    static Samples SlowestSwitch(const FileFigures& figures);

    const BenchPlan& plan_;
    const std::vector<FileFigures>& figures_;
    bool gnuplotAvailable_;
};
