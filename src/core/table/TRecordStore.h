#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The stored records of the results table: an append-only list of records of
// up to kMaxFields doubles, each field with a null mark. The records live in
// chunks of a fixed number of records, so the list grows without ever moving
// what it already holds: the memory in use stays close to what the records
// need (74 bytes for nine fields), with no doubling peak while it grows and no
// allocation except one per chunk.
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

    // Empties the list; its records will have fieldCount fields.
    void Reset(int fieldCount) noexcept;
    // Empties the list and gives its memory back.
    void Clear() noexcept;
    std::size_t Count() const noexcept { return count_; }
    // Stores the record's fields as the last record. Throws std::bad_alloc when
    // memory is exhausted, and then the list is unchanged.
    void Add(const TRecord& record);
    bool IsNull(std::size_t record, int field) const noexcept;
    double AsFloat(std::size_t record, int field) const noexcept; // 0.0 when null

private:
    static constexpr std::size_t kChunkRecords = 4096;
    struct TChunk {
        std::unique_ptr<double[]> values; // kChunkRecords rows of fieldCount_ values
        std::unique_ptr<TNullMask[]> nulls;
    };

    void AddChunk();

    std::vector<TChunk> chunks_;
    std::size_t count_ = 0;
    std::size_t fieldCount_ = 0;
};
