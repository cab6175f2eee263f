/*
 * Stores records one growing column per field, with a column of null masks alongside. Add makes
 * room in every column before writing any value. InOrder extends a per-field count of leading
 * ordered records. Order rebuilds its cached TRecordOrder only when the field or count differs.
 */
#include "TRecordStore.h"

#include "TRecordOrder.h"

TRecordStore::TRecordStore(int fieldCount) : values_(static_cast<std::size_t>(fieldCount)) {}

TRecordStore::~TRecordStore() = default;

void TRecordStore::Add(const TRecord& record) {
    // Room first in every column, so that a failure leaves the columns alike.
    for (GrowingColumn<double>& column : values_)
        column.MakeRoom();
    nulls_.MakeRoom();
    for (std::size_t field = 0; field < values_.size(); ++field)
        values_[field].PushBackInRoom(record.AsFloat(static_cast<int>(field)));
    nulls_.PushBackInRoom(record.nulls);
}

bool TRecordStore::InOrder(int field, std::size_t count) const {
    std::size_t& ordered = ordered_[static_cast<std::size_t>(field)];
    const GrowingColumn<double>& column = Values(field);
    if (ordered == 0 && count > 0)
        ordered = 1;
    // The count only grows, so repeated calls compare only records past it with their
    // predecessors.
    while (ordered < count && !TRecordOrder::Before(column[ordered], column[ordered - 1]))
        ++ordered;
    return ordered >= count;
}

std::shared_ptr<const TRecordOrder> TRecordStore::Order(int field, std::size_t count) const {
    // Only the last order is cached; readers holding an older one keep it alive through their
    // shared_ptr.
    if (!lastOrder_ || lastOrder_->Field() != field || lastOrder_->Count() != count)
        lastOrder_ = std::make_shared<const TRecordOrder>(*this, field, count);
    return lastOrder_;
}
