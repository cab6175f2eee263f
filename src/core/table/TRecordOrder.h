#pragma once

#include "GrowingColumn.h"
#include "TRecordStore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// The first records of the table in ascending order of one field, records with
// equal values in the order they were stored: the order in which the charts
// show their points, shared by every chart whose X is that field. Along with
// the order it keeps that field's values and the null marks in that order,
// the two things every one of those charts reads at each point.
class TRecordOrder {
public:
    // Orders records [0, count) of `store` by `field`; std::bad_alloc without memory.
    TRecordOrder(const TRecordStore& store, int field, std::size_t count);

    // The order of values: NaN (which no reader stores) before every number,
    // -0.0 equal to 0.0.
    static bool Before(double a, double b) noexcept {
        return (std::isnan(a) && !std::isnan(b)) || a < b;
    }

    int Field() const noexcept { return field_; }
    std::size_t Count() const noexcept { return records_.Size(); }
    // The record at place i of the order.
    std::size_t Record(std::size_t i) const noexcept { return records_[i]; }
    const GrowingColumn<double>& Values() const noexcept { return values_; }
    const GrowingColumn<TRecordStore::TNullMask>& Nulls() const noexcept { return nulls_; }

private:
    int field_;
    GrowingColumn<std::uint32_t> records_;
    GrowingColumn<double> values_;
    GrowingColumn<TRecordStore::TNullMask> nulls_;
};
