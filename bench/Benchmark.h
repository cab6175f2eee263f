#pragma once

#include "BenchPlan.h"
#include "ChildRunner.h"
#include "FileFigures.h"
#include "GnuplotRunner.h"
#include "VirtualScreen.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

// The benchmark of the user's wait on large sweep files: it writes its files,
// measures each load in a fresh process of its own executable shown on an X
// server, the floor reader and gnuplot in fresh processes too, and prints the
// report (BenchReport) in Markdown. Progress goes to the error output.
class Benchmark {
public:
    // `program`: this executable, started afresh for each measurement.
    Benchmark(BenchPlan plan, const QString& program, std::ostream& out);

    void Run();

private:
    void GenerateFiles();
    int MostRepetitions() const;
    void MeasureRepetition(FileFigures& figures, int repetition);
    void MeasureLoad(FileFigures& figures);
    void MeasureFloor(FileFigures& figures);
    void MeasureGnuplot(FileFigures& figures);
    void PrintSetting(const QDateTime& start, double seconds) const;
    QProcessEnvironment ChildEnvironment() const;

    BenchPlan plan_;
    std::ostream& out_;
    QTemporaryDir directory_;
    VirtualScreen screen_;
    ChildRunner children_;
    GnuplotRunner gnuplot_;
    std::vector<FileFigures> figures_;
    QSize chartSize_;
};
