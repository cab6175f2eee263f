#include "BenchPlan.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

constexpr int kGnuplotRuns = 3;

} // namespace

BenchPlan BenchPlan::FromArguments(int argc, char** argv) {
    if (argc == 1)
        return Full();
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--quick")
        return Quick();
    if (argc == 2 && option == "--smoke")
        return Smoke();
    throw std::invalid_argument("usage: orlivex_bench [--quick | --smoke]");
}

// A file of `small` rising lines, and the four orders of `medium` lines with
// switches and reopen; gnuplot on the rising ones.
BenchPlan BenchPlan::Sized(std::string name, std::size_t small, std::size_t medium, int repetitions,
                           int gnuplotRuns) {
    BenchPlan plan;
    plan.Name = std::move(name);
    plan.Small = small;
    plan.Medium = medium;
    plan.Files.push_back(
        {{small, THeightOrder::Rising}, repetitions, false, false, 0, gnuplotRuns});
    for (const THeightOrder order :
         {THeightOrder::Rising, THeightOrder::Falling, THeightOrder::Tied, THeightOrder::Random})
        plan.Files.push_back({{medium, order},
                              repetitions,
                              true,
                              true,
                              0,
                              order == THeightOrder::Rising ? gnuplotRuns : 0});
    return plan;
}

// Besides: 10^7 rising lines, opened and reopened, then zoomed at 10^7 points.
BenchPlan BenchPlan::Full() {
    BenchPlan plan = Sized("full", 100'000, 1'000'000, 5, kGnuplotRuns);
    plan.Files.front().Repetitions = 7; // short times move more
    plan.Large = 10'000'000;
    plan.Files.push_back({{*plan.Large, THeightOrder::Rising}, 3, false, true, 5, kGnuplotRuns});
    return plan;
}

// The zooms at 10^6 points stand in for those at 10^7.
BenchPlan BenchPlan::Quick() {
    BenchPlan plan = Sized("quick", 100'000, 1'000'000, 3, kGnuplotRuns);
    plan.Files.front().GnuplotRuns = 0;
    plan.Files[1].Zooms = 3;
    return plan;
}

// Small files, one repetition, no gnuplot: every kind of process, and the
// report, once.
BenchPlan BenchPlan::Smoke() {
    BenchPlan plan = Sized("smoke", 1'000, 10'000, 1, 0);
    plan.Files[1].Zooms = 1;
    return plan;
}
