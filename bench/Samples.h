#pragma once

#include <cstddef>
#include <vector>

// Repeated measurements of one quantity, in the order they were taken.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const noexcept { return values_.empty(); }
    std::size_t Count() const noexcept { return values_.size(); }
    double operator[](std::size_t index) const { return values_.at(index); }

    // The middle value; for an even count the mean of the two middle ones.
    double Median() const;
    double Minimum() const;
    double Maximum() const;

private:
    std::vector<double> values_;
};
