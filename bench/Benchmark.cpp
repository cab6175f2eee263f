#include "Benchmark.h"

#include "ChartRepaintTimer.h"
#include "FloorLoader.h"
#include "MeasuredWindow.h"
#include "OverrideCursorCounter.h"
#include "ResultTable.h"
#include "TDBChart.h"
#include "TLineSeries.h"
#include "Unit1.h"
#include "WaitCursorWatch.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

constexpr std::size_t kSizes[] = {1'000, 10'000, 100'000, 1'000'000};
constexpr std::size_t kLarge = 100'000;
constexpr std::size_t kLargest = 1'000'000;
constexpr std::size_t kShortLineEvery = 100; // 1 % of the lines
constexpr int kRepaints = 15;

// The targets.
constexpr double kMaxOursOverFloor = 3.0;
constexpr double kMinGnuplotOverOurs = 10.0;
constexpr double kMaxGrowth = 12.0;
constexpr double kMaxFallingOverRising = 1.5;
constexpr double kMaxBytesPerRecord = 300.0;
constexpr double kMaxRepaintSeconds = 0.050;

constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

// Small files are timed more often: their times are short and noisy.
int Repetitions(std::size_t lines) {
    return lines <= 1'000 ? 15 : lines <= 10'000 ? 9 : lines <= 100'000 ? 7 : 5;
}

double Milliseconds(double seconds) {
    return seconds * 1e3;
}

std::string Ratio(double value) {
    return ResultTable::Number(value, 2);
}

std::string CpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.starts_with("model name")) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown";
}

double Seconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) * 1e-9;
}

} // namespace

Benchmark::Benchmark(std::ostream& out) : out_(out) {
    if (!directory_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

bool Benchmark::Run() {
    PrintSetting();
    GenerateFiles();
    MeasuredWindow window;
    MeasureLoads(window);
    MeasureCursorAndRepaint(window);
    PrintLoads();
    PrintRatios();
    PrintRepaintAndCursor();
    return PrintTargets();
}

void Benchmark::PrintSetting() const {
    out_ << "cores (nproc): " << std::thread::hardware_concurrency() << ", CPU: " << CpuModel()
         << '\n'
         << "Qt " << qVersion() << ", platform " << QGuiApplication::platformName().toStdString()
         << ", build " << ORLIVEX_BENCH_BUILD_TYPE << '\n'
         << "gnuplot: "
         << (gnuplot_.Available() ? "terminal " + gnuplot_.Terminal().toStdString()
                                  : std::string("not installed"))
         << "\n\n";
}

void Benchmark::GenerateFiles() {
    const SweepFileGenerator generator(directory_.path().toStdString());
    for (const THeightOrder order : {THeightOrder::Rising, THeightOrder::Falling})
        for (const std::size_t lines : kSizes)
            results_.push_back({{lines, order, 0}, {}, {}, {}, 0, std::nullopt, true});
    results_.push_back(
        {{kLarge, THeightOrder::Rising, kShortLineEvery}, {}, {}, {}, 0, std::nullopt, true});
    for (TFileResult& result : results_)
        result.path = generator.Write(result.spec);
}

void Benchmark::MeasureLoads(MeasuredWindow& window) {
    // One load first, so that no measured load pays for what the first paint sets up.
    window.Open(QString::fromStdString(results_.front().path.string()));
    for (TFileResult& result : results_)
        MeasureFile(window, result);
}

void Benchmark::MeasureFile(MeasuredWindow& window, TFileResult& result) const {
    const QString path = QString::fromStdString(result.path.string());
    const std::size_t lines = result.spec.lines;
    for (int repetition = 0; repetition < Repetitions(lines); ++repetition) {
        window.Empty();
        const MeasuredWindow::TLoad load = window.Open(path);
        result.ours.Add(load.seconds);
        result.peakBytes = std::max(result.peakBytes, load.peakBytes);
        result.complete =
            result.complete && load.messages == 0 &&
            std::ranges::all_of(load.points, [&](std::size_t points) { return points == lines; });

        window.Empty();
        QElapsedTimer timer;
        timer.start();
        const std::vector<double> numbers = FloorLoader::Load(result.path);
        result.floor.Add(Seconds(timer));
        if (numbers.size() < lines)
            throw std::logic_error("the floor loader lost numbers of " + result.path.string());
    }
    window.Empty();
    result.gnuplot = gnuplot_.Draw(path, window.Form().size(), directory_.path());
}

// A load of the largest rising file with the cursor watched, after which the
// chart on the first page holds a million points for the repaints.
void Benchmark::MeasureCursorAndRepaint(MeasuredWindow& window) {
    const TFileResult& largest = Find(kLargest, THeightOrder::Rising);
    window.Empty();
    OverrideCursorCounter::Reset();
    {
        const WaitCursorWatch watch(window.Form().mtData);
        window.Open(QString::fromStdString(largest.path.string()));
        cursorPosts_ = watch.Posts();
        cursorPostsWaiting_ = watch.PostsUnderWaitCursor();
    }
    cursorSets_ = OverrideCursorCounter::Sets();
    cursorChanges_ = OverrideCursorCounter::Changes();
    cursorRestores_ = OverrideCursorCounter::Restores();

    TDBChart& chart = window.ActiveChart();
    repaintPoints_ = chart.Series(0).Count();
    ChartRepaintTimer timer(chart);
    repaintUnzoomed_ = timer.Unzoomed(kRepaints);
    repaintZoomed_ = timer.Zoomed(kRepaints);
    window.Empty();
}

const Benchmark::TFileResult& Benchmark::Find(std::size_t lines, THeightOrder order) const {
    for (const TFileResult& result : results_)
        if (result.spec.lines == lines && result.spec.order == order &&
            result.spec.shortLineEvery == 0)
            return result;
    throw std::logic_error("no such file");
}

double Benchmark::OursOverFloor(const TFileResult& result) const {
    return result.ours.Median() / result.floor.Median();
}

std::optional<double> Benchmark::GnuplotOverOurs(const TFileResult& result) const {
    if (!result.gnuplot)
        return std::nullopt;
    return *result.gnuplot / result.ours.Median();
}

double Benchmark::Growth(THeightOrder order) const {
    return Find(kLargest, order).ours.Median() / Find(kLarge, order).ours.Median();
}

double Benchmark::FallingOverRising(std::size_t lines) const {
    return Find(lines, THeightOrder::Falling).ours.Median() /
           Find(lines, THeightOrder::Rising).ours.Median();
}

void Benchmark::PrintLoads() const {
    out_ << "Loads: Open command until six charts hold their points and the page shown is painted "
            "(median)\n";
    ResultTable table({"file", "lines", "runs", "ours ms", "floor ms", "ours/floor", "gnuplot ms",
                       "gnuplot/ours", "peak MiB", "bytes/record", "complete"});
    for (const TFileResult& result : results_) {
        table.AddRow(
            {SweepFileGenerator::Describe(result.spec), std::to_string(result.spec.lines),
             std::to_string(Repetitions(result.spec.lines)),
             ResultTable::Number(Milliseconds(result.ours.Median()), 1),
             ResultTable::Number(Milliseconds(result.floor.Median()), 1),
             Ratio(OursOverFloor(result)),
             ResultTable::Number(result.gnuplot ? Milliseconds(*result.gnuplot) : kNotMeasured, 0),
             Ratio(GnuplotOverOurs(result).value_or(kNotMeasured)),
             ResultTable::Number(double(result.peakBytes) / (1024 * 1024), 1),
             ResultTable::Number(double(result.peakBytes) / double(result.spec.lines), 0),
             result.complete ? "yes" : "NO"});
    }
    table.Print(out_);
    out_ << '\n';
}

void Benchmark::PrintRatios() const {
    out_ << "Growth\n";
    ResultTable table({"ratio", "value"});
    table.AddRow({"1e6 / 1e5 lines, rising", Ratio(Growth(THeightOrder::Rising))});
    table.AddRow({"1e6 / 1e5 lines, falling", Ratio(Growth(THeightOrder::Falling))});
    for (const std::size_t lines : kSizes)
        table.AddRow({"falling / rising, " + SweepFileGenerator::SizeName(lines),
                      Ratio(FallingOverRising(lines))});
    table.Print(out_);
    out_ << '\n';
}

void Benchmark::PrintRepaintAndCursor() const {
    out_ << "Repaint of a chart of " << repaintPoints_ << " points into an image of its size ("
         << kRepaints << " repaints)\n";
    ResultTable table({"view", "median ms", "worst ms"});
    table.AddRow({"unzoomed", ResultTable::Number(Milliseconds(repaintUnzoomed_.Median()), 2),
                  ResultTable::Number(Milliseconds(repaintUnzoomed_.Maximum()), 2)});
    table.AddRow({"zoomed to 1 %", ResultTable::Number(Milliseconds(repaintZoomed_.Median()), 2),
                  ResultTable::Number(Milliseconds(repaintZoomed_.Maximum()), 2)});
    table.Print(out_);
    out_ << "\nOverride cursor during one load of " << kLargest << " lines: set " << cursorSets_
         << ", changed " << cursorChanges_ << ", restored " << cursorRestores_
         << "; wait cursor showing at " << cursorPostsWaiting_ << " of " << cursorPosts_
         << " posts\n\n";
}

std::vector<Benchmark::TTarget> Benchmark::Targets() const {
    std::vector<TTarget> targets;
    AddSpeedTargets(targets);
    AddMemoryTargets(targets);
    AddDrawingTargets(targets);
    return targets;
}

void Benchmark::AddSpeedTargets(std::vector<TTarget>& targets) const {
    for (const THeightOrder order : {THeightOrder::Rising, THeightOrder::Falling}) {
        const TFileResult& result = Find(kLargest, order);
        const std::string file = SweepFileGenerator::Describe(result.spec);
        const double oursOverFloor = OursOverFloor(result);
        targets.push_back({file + ": ours / floor", Ratio(oursOverFloor), "<= 3",
                           oursOverFloor <= kMaxOursOverFloor});
        const std::optional<double> gnuplotOverOurs = GnuplotOverOurs(result);
        targets.push_back({file + ": gnuplot / ours", Ratio(gnuplotOverOurs.value_or(kNotMeasured)),
                           ">= 10",
                           gnuplotOverOurs ? std::optional(*gnuplotOverOurs >= kMinGnuplotOverOurs)
                                           : std::nullopt});
    }
    for (const THeightOrder order : {THeightOrder::Rising, THeightOrder::Falling}) {
        const double growth = Growth(order);
        targets.push_back({std::string("1e6 / 1e5 lines, ") +
                               (order == THeightOrder::Rising ? "rising" : "falling"),
                           Ratio(growth), "<= 12", growth <= kMaxGrowth});
    }
    for (const std::size_t lines : {kLarge, kLargest}) {
        const double ratio = FallingOverRising(lines);
        targets.push_back({"falling / rising, " + SweepFileGenerator::SizeName(lines), Ratio(ratio),
                           "<= 1.5", ratio <= kMaxFallingOverRising});
    }
}

void Benchmark::AddMemoryTargets(std::vector<TTarget>& targets) const {
    for (const TFileResult& result : results_) {
        if (result.spec.lines < kLarge)
            continue; // a few thousand records do not fill the first blocks of memory
        const double perRecord = double(result.peakBytes) / double(result.spec.lines);
        targets.push_back({SweepFileGenerator::Describe(result.spec) + ": peak bytes/record",
                           ResultTable::Number(perRecord, 0), "<= 300",
                           perRecord <= kMaxBytesPerRecord});
    }
}

void Benchmark::AddDrawingTargets(std::vector<TTarget>& targets) const {
    for (const auto& [view, samples] :
         {std::pair{"unzoomed", &repaintUnzoomed_}, std::pair{"zoomed", &repaintZoomed_}})
        targets.push_back({std::string("repaint 1e6 points, ") + view + ": ms",
                           ResultTable::Number(Milliseconds(samples->Median()), 2), "<= 50",
                           samples->Median() <= kMaxRepaintSeconds});
    const bool cursorOnce = cursorSets_ == 1 && cursorChanges_ == 0 && cursorRestores_ == 1 &&
                            cursorPosts_ == kLargest && cursorPostsWaiting_ == cursorPosts_;
    targets.push_back({"cursor changes in a 1e6 load",
                       std::to_string(cursorSets_ + cursorChanges_ + cursorRestores_),
                       "set once, restored once", cursorOnce});
    const bool complete =
        std::ranges::all_of(results_, [](const TFileResult& result) { return result.complete; });
    targets.push_back(
        {"every load complete, no message", complete ? "yes" : "no", "yes", complete});
}

bool Benchmark::PrintTargets() const {
    out_ << "Targets\n";
    ResultTable table({"target", "measured", "limit", "result"});
    bool allMet = true;
    for (const TTarget& target : Targets()) {
        allMet = allMet && target.met.value_or(true);
        table.AddRow({target.name, target.measured, target.limit,
                      !target.met   ? "SKIP (gnuplot not installed)"
                      : *target.met ? "PASS"
                                    : "FAIL"});
    }
    table.Print(out_);
    out_ << (allMet ? "\nEvery target met.\n" : "\nSome target missed.\n");
    return allMet;
}
