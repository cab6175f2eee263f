/*
 * Runs the whole benchmark: it writes the planned files into a temporary folder, measures every
 * file once per repetition, then prints the setting and hands the collected figures to
 * BenchReport. Each load and floor measurement is a fresh child process started through
 * ChildRunner with a ChildRequest. The figures the child prints are parsed back and appended to
 * that file's FileFigures. figures_ is filled in plan order by GenerateFiles before any measuring
 * begins. gnuplot draws the same file at the chart size the most recent load reported.
 */
#include "Benchmark.h"

#include "BenchReport.h"
#include "ChildRequest.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// Returns an empty line when the file cannot be read.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Takes the first "model name" line and keeps the text after the colon and its following space.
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

} // namespace

// Members are initialised in declaration order, screen_ before children_, so ChildEnvironment can
// already read the screen's display.
Benchmark::Benchmark(BenchPlan plan, const QString& program, std::ostream& out)
    : plan_(std::move(plan)), out_(out), children_(program, ChildEnvironment()) {
    if (!directory_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

// The measured window goes to the X server on the xcb platform, in the C
// locale (a decimal point, as in the files).
QProcessEnvironment Benchmark::ChildEnvironment() const {
    // Starts from the parent's environment so everything else carries over, and overrides only the
    // display, platform and locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), screen_.Display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

void Benchmark::Run() {
    // The wall clock dates the run for the report, while QElapsedTimer measures how long it took.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const std::string loadBefore = FirstLine("/proc/loadavg");
    QElapsedTimer timer;
    timer.start();
    GenerateFiles();
    // Repetitions form the outer loop up to the largest count of any file; each file skips rounds
    // beyond its own counts. In the full plan the small file has 7 runs, medium files 5 and the
    // large file 3, giving 7 rounds, and rounds 6 and 7 measure only the small file.
    for (int repetition = 1; repetition <= MostRepetitions(); ++repetition)
        for (FileFigures& figures : figures_)
            MeasureRepetition(figures, repetition);
    // Milliseconds to seconds.
    PrintSetting(start, double(timer.elapsed()) / 1e3);
    out_ << "Load average before: " << loadBefore << "; after: " << FirstLine("/proc/loadavg")
         << "\n\n";
    BenchReport(plan_, figures_, gnuplot_.Available()).Print(out_);
}

void Benchmark::GenerateFiles() {
    const SweepFileGenerator generator(directory_.path().toStdString());
    for (const BenchPlan::TMeasuredFile& file : plan_.Files) {
        std::cerr << "writing " << SweepFileGenerator::Describe(file.Spec) << '\n';
        // Appends before filling, so figures_ keeps the plan's order and each entry holds its own
        // plan and path.
        figures_.push_back({});
        figures_.back().Plan = file;
        figures_.back().Path = generator.Write(file.Spec);
    }
}

int Benchmark::MostRepetitions() const {
    int most = 0;
    for (const BenchPlan::TMeasuredFile& file : plan_.Files)
        most = std::max({most, file.Repetitions, file.GnuplotRuns});
    return most;
}

// Every file has its n-th run before any has its n+1-th, and ours, the floor
// and gnuplot take turns within a run: the samples of the same run met the
// same load on the machine, and a change in that load spreads over all files.
void Benchmark::MeasureRepetition(FileFigures& figures, int repetition) {
    const std::string name = SweepFileGenerator::Describe(figures.Plan.Spec);
    // Our load and the floor run back to back, so both meet the same machine load.
    if (repetition <= figures.Plan.Repetitions) {
        std::cerr << "measuring " << name << ", run " << repetition << " of "
                  << figures.Plan.Repetitions << '\n';
        MeasureLoad(figures);
        MeasureFloor(figures);
    }
    // When gnuplot is missing it is skipped without a sample, and the report says so.
    if (gnuplot_.Available() && repetition <= figures.Plan.GnuplotRuns) {
        std::cerr << "gnuplot on " << name << ", run " << repetition << " of "
                  << figures.Plan.GnuplotRuns << '\n';
        MeasureGnuplot(figures);
    }
}

void Benchmark::MeasureLoad(FileFigures& figures) {
    ChildRequest request;
    request.File = figures.Path.string();
    request.Lines = figures.Plan.Spec.lines;
    request.Switches = figures.Plan.Switches;
    request.Reopen = figures.Plan.Reopen;
    request.Zooms = figures.Plan.Zooms;
    const ChildFigures child = children_.Run(request);
    // Remembers the chart size so gnuplot renders a PNG of the same size later in the round.
    chartSize_ = QSize(int(child.One("chart_width")), int(child.One("chart_height")));
    figures.Open.Add(child.One("open_seconds"));
    figures.OpenMinorFaults.Add(child.One("open_minor_faults"));
    figures.PeakBytes.Add(child.One("peak_bytes"));
    figures.EmptyWindowBytes.Add(child.One("empty_window_bytes"));
    if (request.Reopen) {
        figures.Reopen.Add(child.One("reopen_seconds"));
        figures.ReopenMinorFaults.Add(child.One("reopen_minor_faults"));
    }
    // One sample per page per run keeps the page sample sets the same length, as SlowestSwitch
    // relies on.
    for (int page = 0; request.Switches && page < FileFigures::kPages; ++page)
        figures.Switches[page].Add(child.One("switch" + std::to_string(page) + "_seconds"));
    // The child prints one zoom and one unzoom time per pair; at() throws if it printed fewer than
    // were requested.
    for (int zoom = 0; zoom < request.Zooms; ++zoom) {
        figures.Zoom.Add(child.All("zoom_seconds").at(zoom));
        figures.Unzoom.Add(child.All("unzoom_seconds").at(zoom));
    }
}

void Benchmark::MeasureFloor(FileFigures& figures) {
    ChildRequest request;
    request.Kind = ChildRequest::TKind::Floor;
    request.File = figures.Path.string();
    request.Lines = figures.Plan.Spec.lines;
    const ChildFigures child = children_.Run(request);
    figures.Floor.Add(child.One("floor_seconds"));
    figures.FloorPeakBytes.Add(child.One("floor_peak_bytes"));
}

void Benchmark::MeasureGnuplot(FileFigures& figures) {
    const std::optional<double> seconds =
        gnuplot_.Draw(QString::fromStdString(figures.Path.string()), chartSize_, directory_.path());
    // A gnuplot failure ends the whole run rather than leaving a gap in the samples.
    if (!seconds)
        throw std::runtime_error("gnuplot failed on " + figures.Path.string());
    figures.Gnuplot.Add(*seconds);
}

void Benchmark::PrintSetting(const QDateTime& start, double seconds) const {
    // Rounds to the nearest second: 12.5 s prints as 13.
    out_ << "orlivex_bench, " << plan_.Name << " run, started "
         << start.toString(Qt::ISODate).toStdString() << ", took " << int(seconds + 0.5) << " s\n\n"
         << "Machine: " << std::thread::hardware_concurrency() << " cores (nproc), " << CpuModel()
         << "; Qt " << qVersion() << ", build " << ORLIVEX_BENCH_BUILD_TYPE << "; X server "
         << screen_.Display().toStdString()
         << (screen_.StartedHere() ? " (Xvfb started by the benchmark)" : " (DISPLAY)")
         << "; gnuplot " << (gnuplot_.Available() ? "terminal png" : "not installed") << "\n";
}
