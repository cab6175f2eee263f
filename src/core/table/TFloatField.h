#pragma once

#include "TMemTable.h"

#include <string>

// One field object of the table: a name and a position. Values live in the
// table's records; the field reads and writes those of the current record.
class TFloatField {
public:
    // Creates the field and adds it as the table's next field.
    TFloatField(TMemTable& table, std::string fieldName);
    TFloatField(const TFloatField&) = delete;
    TFloatField& operator=(const TFloatField&) = delete;

    const std::string& FieldName() const noexcept { return fieldName_; }
    int Index() const noexcept { return index_; }

    // The current record's value; 0.0 when the field is null.
    double AsFloat() const;
    bool IsNull() const;
    // Stores the value bit for bit into the current record; requires insert state.
    void SetAsFloat(double value) { table_.WriteCurrent(*this, index_, value); }

private:
    TMemTable& table_;
    std::string fieldName_;
    int index_;
};
