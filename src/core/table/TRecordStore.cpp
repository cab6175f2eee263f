#include "TRecordStore.h"

#include <algorithm>

void TRecordStore::Reset(int fieldCount) noexcept {
    Clear();
    fieldCount_ = static_cast<std::size_t>(fieldCount);
}

void TRecordStore::Clear() noexcept {
    chunks_ = std::vector<TChunk>{};
    count_ = 0;
}

void TRecordStore::Add(const TRecord& record) {
    if (count_ == chunks_.size() * kChunkRecords)
        AddChunk();
    const std::size_t row = count_ % kChunkRecords;
    TChunk& chunk = chunks_.back();
    std::copy_n(record.values.begin(), fieldCount_, chunk.values.get() + row * fieldCount_);
    chunk.nulls[row] = record.nulls;
    ++count_;
}

bool TRecordStore::IsNull(std::size_t record, int field) const noexcept {
    const TNullMask nulls = chunks_[record / kChunkRecords].nulls[record % kChunkRecords];
    return ((nulls >> field) & 1u) != 0;
}

double TRecordStore::AsFloat(std::size_t record, int field) const noexcept {
    if (IsNull(record, field))
        return 0.0;
    const TChunk& chunk = chunks_[record / kChunkRecords];
    return chunk.values[(record % kChunkRecords) * fieldCount_ + static_cast<std::size_t>(field)];
}

void TRecordStore::AddChunk() {
    // Both blocks are allocated before the list changes, so a failure leaves it as it was.
    TChunk chunk{std::make_unique_for_overwrite<double[]>(kChunkRecords * fieldCount_),
                 std::make_unique_for_overwrite<TNullMask[]>(kChunkRecords)};
    chunks_.push_back(std::move(chunk));
}
