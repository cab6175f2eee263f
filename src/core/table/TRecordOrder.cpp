#include "TRecordOrder.h"

#include <array>
#include <bit>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

// An unsigned key that sorts as Before does: all NaNs equal and first, -0.0
// the same as 0.0, and every other double by value.
std::uint64_t SortKey(double value) noexcept {
    if (std::isnan(value))
        return 0;
    const auto bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

std::size_t Digit(std::uint64_t key, int digit) noexcept {
    return static_cast<std::size_t>(key >> (digit * kDigitBits)) & (kBuckets - 1);
}

// The records sorted by key, equal keys in their first order: a least
// significant digit first radix sort, which is stable and takes a few linear
// passes however the values arrived. Digits that all keys share are skipped.
std::vector<std::uint32_t> StableOrder(std::vector<std::uint64_t> keys) {
    const std::size_t count = keys.size();
    std::vector<std::array<std::size_t, kBuckets>> counts(kDigits);
    for (const std::uint64_t key : keys)
        for (int digit = 0; digit < kDigits; ++digit)
            ++counts[digit][Digit(key, digit)];
    std::vector<std::uint32_t> records(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint64_t> keysOut(count);
    std::vector<std::uint32_t> recordsOut(count);
    for (int digit = 0; digit < kDigits; ++digit) {
        std::array<std::size_t, kBuckets>& starts = counts[digit];
        if (count == 0 || starts[Digit(keys[0], digit)] == count)
            continue;
        std::size_t start = 0;
        for (std::size_t& bucket : starts)
            start += std::exchange(bucket, start);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t place = starts[Digit(keys[i], digit)]++;
            keysOut[place] = keys[i];
            recordsOut[place] = records[i];
        }
        keys.swap(keysOut);
        records.swap(recordsOut);
    }
    return records;
}

} // namespace

TRecordOrder::TRecordOrder(const TRecordStore& store, int field, std::size_t count)
    : field_(field) {
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    const GrowingColumn<double>& column = store.Values(field);
    std::vector<std::uint64_t> keys(count);
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = SortKey(column[i]);
    const std::vector<std::uint32_t> order = StableOrder(std::move(keys));
    records_.AppendEach(count, [&](std::size_t i) { return order[i]; });
    values_.AppendEach(count, [&](std::size_t i) { return column[order[i]]; });
    const GrowingColumn<TRecordStore::TNullMask>& nulls = store.Nulls();
    nulls_.AppendEach(count, [&](std::size_t i) { return nulls[order[i]]; });
}
