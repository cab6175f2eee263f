/*
 * Computes the median, minimum and maximum of the samples, and throws logic_error when there are
 * none.
 */
#include "Samples.h"

#include <algorithm>
#include <stdexcept>

double Samples::Median() const {
    if (values_.empty())
        throw std::logic_error("no samples");
    // Sorting a copy keeps values_ in the order taken, which Ratio relies on to pair the n-th
    // samples.
    std::vector<double> sorted = values_;
    std::ranges::sort(sorted);
    const std::size_t middle = sorted.size() / 2;
    // With an even count, for example 1, 2, 3, 5, middle is 2 and the median is (2 + 3) / 2 = 2.5.
    return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::Minimum() const {
    if (values_.empty())
        throw std::logic_error("no samples");
    return *std::ranges::min_element(values_);
}

double Samples::Maximum() const {
    if (values_.empty())
        throw std::logic_error("no samples");
    return *std::ranges::max_element(values_);
}
