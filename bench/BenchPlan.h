#pragma once

#include "SweepFileGenerator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a run of the benchmark measures: which files, how often, and what
// besides the first open. Chosen on the command line: no option for the full
// run, --quick for the sizes up to 10^6 with fewer repetitions, --smoke for a
// check in seconds that every part runs.
class BenchPlan {
public:
    using TFileSpec = SweepFileGenerator::TFileSpec;
    using THeightOrder = SweepFileGenerator::THeightOrder;

    struct TMeasuredFile {
        TFileSpec Spec;
        int Repetitions = 3; // fresh processes of ours and of the floor, taking turns
        bool Switches = false;
        bool Reopen = false;
        int Zooms = 0;       // zoom and unzoom pairs in each process
        int GnuplotRuns = 0; // fresh gnuplot processes
    };

    static BenchPlan FromArguments(int argc, char** argv);

    std::string Name;
    std::vector<TMeasuredFile> Files;
    std::size_t Small = 0;  // the size the growth to Medium is measured from
    std::size_t Medium = 0; // the size of the targets on opening and switching
    std::optional<std::size_t> Large;

private:
    static BenchPlan Full();
    static BenchPlan Quick();
    static BenchPlan Smoke();
    static BenchPlan Sized(std::string name, std::size_t small, std::size_t medium, int repetitions,
                           int gnuplotRuns);
};
