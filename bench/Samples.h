#pragma once

#include <vector>

// Repeated measurements of one quantity, summed up by their median.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const noexcept { return values_.empty(); }
    // The middle value; for an even count the mean of the two middle ones.
    double Median() const;
    double Maximum() const;

private:
    std::vector<double> values_;
};
