/*
 * Forwards each read of a field to its table's current record, by the position AddField gave it.
 */
#include "TFloatField.h"

#include "TMemTable.h"

#include <utility>

TFloatField::TFloatField(TMemTable& table, std::string fieldName)
    : table_(table), fieldName_(std::move(fieldName)), index_(table.AddField(*this)) {}

double TFloatField::AsFloat() const {
    return table_.CurrentAsFloat(index_);
}

bool TFloatField::IsNull() const {
    return table_.CurrentIsNull(index_);
}
