/*
 * Turns each file's figures into Markdown tables, printed in a fixed order: loads, switches,
 * zooms, growth with size, then the targets. Files are looked up by line count and height order
 * through Find, so the plan's Small, Medium and Large sizes pick the rows that the growth and
 * target checks compare. Each target carries its measurement as text, its limit and a three-way
 * result, where an absent result means the figure was not taken in this run. The last line counts
 * only the targets explicitly missed. Times arrive in seconds and are shown in milliseconds;
 * memory arrives in bytes and is shown in MiB.
 */
#include "BenchReport.h"

#include "Ratio.h"
#include "ResultTable.h"

#include <algorithm>

namespace {

using THeightOrder = BenchPlan::THeightOrder;

// The four orders that Sized always plans at the Medium size; the open and switch targets expect a
// figures entry for each of them.
constexpr THeightOrder kOrders[] = {THeightOrder::Rising, THeightOrder::Falling, THeightOrder::Tied,
                                    THeightOrder::Random};

// The targets of the user's wait.
constexpr double kMaxOpenOverFloor = 1.3;
// The only target with a lower bound: gnuplot must take at least eight times as long as our first
// open.
constexpr double kMinGnuplotOverOpen = 8.0;
constexpr double kMaxReopenOverOpen = 1.0;
// Ten times the lines, e.g. 10^7 over 10^6, may cost at most eleven times the first open, a little
// above linear growth.
constexpr double kMaxLargeOverMedium = 11.0;
constexpr double kMaxPeakBytesPerLine = 130.0;
// These limits are in seconds, like the medians they are compared with; the tables show them as "≤
// 50" ms.
constexpr double kMaxSwitchSeconds = 0.050;
constexpr double kMaxZoomSeconds = 0.050;

// Bytes to whole MiB: 134217728 bytes gives "128".
std::string Bytes(double bytes) {
    return ResultTable::Number(bytes / (1024.0 * 1024.0), 0);
}

// An absent result reads "not measured", not "NOT MET", and PrintTargets does not count it as a
// miss.
std::string Result(const std::optional<bool>& met) {
    return !met ? "not measured" : *met ? "met" : "NOT MET";
}

} // namespace

// Keeps only references to the plan and the figures, so both must outlive the report; Benchmark
// builds and prints it in one expression.
BenchReport::BenchReport(const BenchPlan& plan, const std::vector<FileFigures>& figures,
                         bool gnuplotAvailable)
    : plan_(plan), figures_(figures), gnuplotAvailable_(gnuplotAvailable) {}

void BenchReport::Print(std::ostream& out) const {
    PrintLoads(out);
    PrintSwitches(out);
    PrintZooms(out);
    PrintGrowth(out);
    PrintTargets(out);
}

// Linear search where the first match wins; returns null when no file of that size and order was
// planned, e.g. Large in a quick run.
const FileFigures* BenchReport::Find(std::size_t lines, THeightOrder order) const {
    for (const FileFigures& figures : figures_)
        if (figures.Plan.Spec.lines == lines && figures.Plan.Spec.order == order)
            return &figures;
    return nullptr;
}

std::string BenchReport::Name(const FileFigures& figures) {
    return SweepFileGenerator::Describe(figures.Plan.Spec);
}

// "512.3 (498.0–530.1)": the median and the range, in milliseconds.
std::string BenchReport::TimeText(const Samples& seconds) {
    // Empty samples, such as reopen for a file planned without one, show a dash instead of asking
    // an empty set for its median.
    if (seconds.Empty())
        return "—";
    return ResultTable::Milliseconds(seconds.Median()) + " (" +
           ResultTable::Milliseconds(seconds.Minimum()) + "–" +
           ResultTable::Milliseconds(seconds.Maximum()) + ")";
}

// What the file cost at the peak: the high-water mark above the window's size before the open.
Samples BenchReport::PeakBytesPerLine(const FileFigures& figures) {
    // Pairs each run's peak with the empty-window size of the same process: (1.2e9 − 0.1e9) bytes
    // over 10^7 lines gives 110 B/line. MeasureLoad adds to both sample sets in every run, so
    // their counts match.
    Samples perLine;
    for (std::size_t i = 0; i < figures.PeakBytes.Count(); ++i)
        perLine.Add((figures.PeakBytes[i] - figures.EmptyWindowBytes[i]) /
                    double(figures.Plan.Spec.lines));
    return perLine;
}

// The slowest of the six first switches of each process.
Samples BenchReport::SlowestSwitch(const FileFigures& figures) {
    Samples slowest;
    // Runs are counted from page 0, since MeasureLoad adds one sample to every page per run. The
    // worst page of each run is kept: switches of 12, 30 and 8 ms give 30 ms for that run.
    for (std::size_t run = 0; run < figures.Switches[0].Count(); ++run) {
        double worst = 0;
        for (const Samples& page : figures.Switches)
            worst = std::max(worst, page[run]);
        slowest.Add(worst);
    }
    return slowest;
}

void BenchReport::PrintLoads(std::ostream& out) const {
    out << "#### First open and reopen, each in a fresh process\n\n"
           "Times in ms: median (min–max) over the runs; ratios: ratio of the medians "
           "(min–max of the ratios of the same run).\n\n";
    ResultTable table({"file", "runs", "open", "reopen", "floor", "open/floor", "gnuplot png",
                       "gnuplot/open", "peak MiB", "B/line", "floor peak MiB", "open faults",
                       "reopen faults"});
    // One row per planned file; the gnuplot ratio appears only when gnuplot ran on it, and reopen
    // faults only when a reopen was measured.
    for (const FileFigures& figures : figures_) {
        const bool gnuplot = !figures.Gnuplot.Empty();
        table.AddRow({Name(figures), std::to_string(figures.Open.Count()), TimeText(figures.Open),
                      TimeText(figures.Reopen), TimeText(figures.Floor),
                      Ratio::Of(figures.Open, figures.Floor).Text(), TimeText(figures.Gnuplot),
                      gnuplot ? Ratio::Of(figures.Gnuplot, figures.Open).Text() : "—",
                      Bytes(figures.PeakBytes.Median()),
                      ResultTable::Number(PeakBytesPerLine(figures).Median(), 0),
                      Bytes(figures.FloorPeakBytes.Median()),
                      ResultTable::Number(figures.OpenMinorFaults.Median(), 0),
                      figures.ReopenMinorFaults.Empty()
                          ? "—"
                          : ResultTable::Number(figures.ReopenMinorFaults.Median(), 0)});
    }
    table.Print(out);
    out << "\npeak MiB: the process' VmHWM after the first open; B/line: that peak less the "
           "resident size of the window just before the open, per line; faults: minor page "
           "faults (median).\n\n";
}

void BenchReport::PrintSwitches(std::ostream& out) const {
    out << "#### First switch to each page after the load, painted on screen (ms)\n\n";
    ResultTable table({"file", "R", "jX", "Gain", "F/B", "Elevation", "SWR (back)", "slowest"});
    for (const FileFigures& figures : figures_) {
        if (!figures.Plan.Switches)
            continue;
        std::vector<std::string> row{Name(figures)};
        // Columns run from page 1 up to page 0, the order in which the child switches, so the last
        // page column is the return to the page the load showed.
        for (int page = 1; page <= FileFigures::kPages; ++page)
            row.push_back(TimeText(figures.Switches[page % FileFigures::kPages]));
        row.push_back(TimeText(SlowestSwitch(figures)));
        table.AddRow(row);
    }
    table.Print(out);
    out << '\n';
}

void BenchReport::PrintZooms(std::ostream& out) const {
    out << "#### Zoom to a tenth of the width and unzoom, painted on screen (ms)\n\n";
    ResultTable table({"file", "zooms", "zoom", "unzoom"});
    // Only files whose processes zoomed get a row.
    for (const FileFigures& figures : figures_)
        if (!figures.Zoom.Empty())
            table.AddRow({Name(figures), std::to_string(figures.Zoom.Count()),
                          TimeText(figures.Zoom), TimeText(figures.Unzoom)});
    table.Print(out);
    out << '\n';
}

void BenchReport::PrintGrowth(std::ostream& out) const {
    out << "#### Growth of the first open with the size (rising heights)\n\n";
    ResultTable table({"ratio", "value"});
    // Both rising files are expected in every plan, since Sized adds one at Small and one at
    // Medium.
    const FileFigures* small = Find(plan_.Small, THeightOrder::Rising);
    const FileFigures* medium = Find(plan_.Medium, THeightOrder::Rising);
    table.AddRow({SweepFileGenerator::SizeName(plan_.Medium) + " / " +
                      SweepFileGenerator::SizeName(plan_.Small),
                  Ratio::Of(medium->Open, small->Open).Text()});
    // The second row appears only when the plan has a Large size and a rising file of that size.
    if (const FileFigures* large = plan_.Large ? Find(*plan_.Large, THeightOrder::Rising) : nullptr)
        table.AddRow({SweepFileGenerator::SizeName(*plan_.Large) + " / " +
                          SweepFileGenerator::SizeName(plan_.Medium),
                      Ratio::Of(large->Open, medium->Open).Text()});
    table.Print(out);
    out << '\n';
}

void BenchReport::AddOpenTargets(std::vector<TTarget>& targets) const {
    for (const THeightOrder order : kOrders) {
        // Open over floor for each order at Medium, judged on the ratio's median: 650 ms over 500
        // ms gives 1.3, which still meets "≤ 1.3".
        const FileFigures& figures = *Find(plan_.Medium, order);
        const Ratio ratio = Ratio::Of(figures.Open, figures.Floor);
        targets.push_back({Name(figures) + ": first open / floor", ratio.Text(), "≤ 1.3",
                           ratio.Median() <= kMaxOpenOverFloor});
    }
    const FileFigures& rising = *Find(plan_.Medium, THeightOrder::Rising);
    // When gnuplot did not run on the medium rising file, the target is listed as unmeasured, and
    // gnuplotAvailable_ tells "not run" apart from "not installed".
    if (!rising.Gnuplot.Empty()) {
        const Ratio ratio = Ratio::Of(rising.Gnuplot, rising.Open);
        targets.push_back({Name(rising) + ": gnuplot png / first open", ratio.Text(), "≥ 8",
                           ratio.Median() >= kMinGnuplotOverOpen});
    } else {
        targets.push_back({Name(rising) + ": gnuplot png / first open",
                           gnuplotAvailable_ ? "not run" : "gnuplot not installed", "≥ 8",
                           std::nullopt});
    }
    // Every file that measured a reopen gets its own reopen target, at any size.
    for (const FileFigures& figures : figures_) {
        if (figures.Reopen.Empty())
            continue;
        const Ratio ratio = Ratio::Of(figures.Reopen, figures.Open);
        targets.push_back({Name(figures) + ": reopen / first open", ratio.Text(), "≤ 1",
                           ratio.Median() <= kMaxReopenOverOpen});
    }
}

void BenchReport::AddSizeTargets(std::vector<TTarget>& targets) const {
    const std::string medium = SweepFileGenerator::SizeName(plan_.Medium);
    const FileFigures* large = plan_.Large ? Find(*plan_.Large, THeightOrder::Rising) : nullptr;
    // Without a large rising file, both size targets are still listed, as not measured.
    if (large == nullptr) {
        targets.push_back(
            {"first open, 1e7 / " + medium + " lines", "not in this run", "≤ 11", std::nullopt});
        targets.push_back({"rising 1e7: peak B/line", "not in this run", "≤ 130", std::nullopt});
        return;
    }
    const Ratio growth = Ratio::Of(large->Open, Find(plan_.Medium, THeightOrder::Rising)->Open);
    targets.push_back(
        {"first open, " + SweepFileGenerator::SizeName(*plan_.Large) + " / " + medium + " lines",
         growth.Text(), "≤ 11", growth.Median() <= kMaxLargeOverMedium});
    // The B/line target shows the median with its min–max range in whole bytes, as TimeText does
    // for times.
    const Samples perLine = PeakBytesPerLine(*large);
    targets.push_back({Name(*large) + ": peak B/line",
                       ResultTable::Number(perLine.Median(), 0) + " (" +
                           ResultTable::Number(perLine.Minimum(), 0) + "–" +
                           ResultTable::Number(perLine.Maximum(), 0) + ")",
                       "≤ 130", perLine.Median() <= kMaxPeakBytesPerLine});
}

void BenchReport::AddDrawingTargets(std::vector<TTarget>& targets) const {
    for (const THeightOrder order : kOrders) {
        const FileFigures& figures = *Find(plan_.Medium, order);
        // The slowest switch of each run, then the median over the runs, must stay within 50 ms.
        const Samples slowest = SlowestSwitch(figures);
        targets.push_back({Name(figures) + ": slowest first switch, ms", TimeText(slowest), "≤ 50",
                           slowest.Median() <= kMaxSwitchSeconds});
    }
    // Zoom targets come only from the large rising file; quick and smoke plans zoom on the medium
    // rising file instead, which shows in the zoom table but is listed here as not measured.
    const FileFigures* zoomed = plan_.Large ? Find(*plan_.Large, THeightOrder::Rising) : nullptr;
    if (zoomed == nullptr || zoomed->Zoom.Empty()) {
        targets.push_back(
            {"zoom and unzoom at 1e7 points, ms", "not in this run", "≤ 50", std::nullopt});
        return;
    }
    // Pointers to the samples, so the Samples objects are not copied into the pairs.
    for (const auto& [what, samples] :
         {std::pair{"zoom", &zoomed->Zoom}, std::pair{"unzoom", &zoomed->Unzoom}})
        targets.push_back({Name(*zoomed) + ": " + what + ", ms", TimeText(*samples), "≤ 50",
                           samples->Median() <= kMaxZoomSeconds});
}

void BenchReport::PrintTargets(std::ostream& out) const {
    std::vector<TTarget> targets;
    AddOpenTargets(targets);
    AddSizeTargets(targets);
    AddDrawingTargets(targets);
    out << "#### Targets (medians; in brackets the range over the runs)\n\n";
    ResultTable table({"target", "measured", "limit", "result"});
    for (const TTarget& target : targets)
        table.AddRow({target.Name, target.Measured, target.Limit, Result(target.Met)});
    table.Print(out);
    // Only Met == false counts, because an empty optional never equals false: 14 targets with 2
    // NOT MET and 3 unmeasured print "2 of 14 targets not met."
    const auto missed =
        std::ranges::count_if(targets, [](const TTarget& target) { return target.Met == false; });
    out << '\n' << missed << " of " << targets.size() << " targets not met.\n";
}
