/*
 * Builds the ratio of two sets of samples: the ratio of their medians, and the range of the ratios
 * of samples paired by repetition.
 */
#include "Ratio.h"

#include "ResultTable.h"
#include "Samples.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

Ratio Ratio::Of(const Samples& numerator, const Samples& denominator) {
    // With unequal counts only the first `pairs` samples are paired, while each median still uses
    // all of its own samples. For example, medians 2.4 and 1.0 give 2.4, and the pairs 2.2/1.0 and
    // 2.6/1.0 give the range 2.2 to 2.6.
    const std::size_t pairs = std::min(numerator.Count(), denominator.Count());
    if (pairs == 0)
        throw std::logic_error("a ratio of no samples");
    Ratio ratio;
    ratio.median_ = numerator.Median() / denominator.Median();
    ratio.minimum_ = std::numeric_limits<double>::infinity();
    ratio.maximum_ = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < pairs; ++i) {
        const double value = numerator[i] / denominator[i];
        ratio.minimum_ = std::min(ratio.minimum_, value);
        ratio.maximum_ = std::max(ratio.maximum_, value);
    }
    return ratio;
}

std::string Ratio::Text() const {
    return ResultTable::Number(median_, 2) + " (" + ResultTable::Number(minimum_, 2) + "–" +
           ResultTable::Number(maximum_, 2) + ")";
}
