// The benchmark of the user's wait on large sweep files (BENCHMARKS.md).
//   orlivex_bench [--quick | --smoke]   measures and prints the report
// It starts itself afresh for each measurement, with the options of
// ChildRequest; those processes print figures for the first one to read.
#include "BenchPlan.h"
#include "Benchmark.h"
#include "ChildMeasurement.h"
#include "ChildRequest.h"

#include <QCoreApplication>

#include <exception>
#include <iostream>

namespace {

int RunBenchmark(int argc, char** argv) {
    const BenchPlan plan = BenchPlan::FromArguments(argc, argv);
    int programNameOnly = 1;
    QCoreApplication application(programNameOnly, argv);
    Benchmark(plan, QCoreApplication::applicationFilePath(), std::cout).Run();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    try {
        if (const std::optional<ChildRequest> request = ChildRequest::Parse(argc, argv)) {
            ChildMeasurement(*request, std::cout).Run(argc, argv);
            return 0;
        }
        return RunBenchmark(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "orlivex_bench: " << error.what() << '\n';
        return 2;
    }
}
