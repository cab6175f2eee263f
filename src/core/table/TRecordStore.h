#pragma once

#include "GrowingColumn.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TRecordOrder;

// The stored records of the results table: an append-only list of records of
// up to kMaxFields doubles, each field with a null mark. The values are kept
// field by field, one growing column each, which never moves what it holds: a
// reader may keep showing the first n records while more are added, and the
// charts read their points straight from these columns instead of copying
// them. A null field holds 0.0, the value it reads as.
class TRecordStore {
public:
    static constexpr int kMaxFields = 16;
    using TNullMask = std::uint16_t; // bit i set: field i is null

    // A record being filled in: every field starts null.
    struct TRecord {
        std::array<double, kMaxFields> values{};
        TNullMask nulls = static_cast<TNullMask>(~0u);

        bool IsNull(int field) const noexcept { return ((nulls >> field) & 1u) != 0; }
        double AsFloat(int field) const noexcept { return IsNull(field) ? 0.0 : values[field]; }
        void Set(int field, double value) noexcept {
            values[field] = value;
            nulls = static_cast<TNullMask>(nulls & ~(1u << field));
        }
    };

    explicit TRecordStore(int fieldCount);
    ~TRecordStore();
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;

    std::size_t Count() const noexcept { return nulls_.Size(); }
    // Stores the record's fields as the last record. Throws std::bad_alloc when
    // memory is exhausted, and then the list is unchanged.
    void Add(const TRecord& record);
    bool IsNull(std::size_t record, int field) const noexcept {
        return ((nulls_[record] >> field) & 1u) != 0;
    }
    double AsFloat(std::size_t record, int field) const noexcept { return Values(field)[record]; }

    const GrowingColumn<double>& Values(int field) const noexcept {
        return values_[static_cast<std::size_t>(field)];
    }
    const GrowingColumn<TNullMask>& Nulls() const noexcept { return nulls_; }

    // Whether the first `count` records are already in the order of `field`
    // (see TRecordOrder), so that ordering them would change nothing.
    bool InOrder(int field, std::size_t count) const;
    // The first `count` records in the order of `field`. Made once and shared
    // by every reader that asks for the same; std::bad_alloc without memory.
    std::shared_ptr<const TRecordOrder> Order(int field, std::size_t count) const;

private:
    std::vector<GrowingColumn<double>> values_;
    GrowingColumn<TNullMask> nulls_;
    // How many leading records of each field are known to be in order.
    mutable std::array<std::size_t, kMaxFields> ordered_{};
    mutable std::shared_ptr<const TRecordOrder> lastOrder_;
};
