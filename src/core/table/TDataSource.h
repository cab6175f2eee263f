#pragma once

#include "TDataEvent.h"
#include "TDataSetState.h"

#include <functional>

class TFloatField;
class TMemTable;

// An observer of the table. It keeps its own copy of the table's state and
// turns the table's notifications into calls of its handlers.
class TDataSource {
public:
    TDataSource() = default;
    virtual ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    // Attaches to the table (detaching from any earlier one); nullptr detaches.
    void SetDataSet(TMemTable* table);
    TMemTable* DataSet() const noexcept { return dataSet_; }
    // The observer's copy of the table's state: dsInactive until told otherwise.
    TDataSetState State() const noexcept { return state_; }

    std::function<void(TDataSource& sender)> OnStateChange;
    std::function<void(TDataSource& sender, TFloatField* field)> OnDataChange;
    std::function<void(TDataSource& sender)> OnUpdateData;

    // Called by the table for every notification, in attachment order. A
    // derived observer that overrides it must call this one to keep its copy
    // of the state and its handlers going.
    virtual void DataEvent(TDataEvent event, TFloatField* field);

private:
    void UpdateState();
    void SetState(TDataSetState state);

    TMemTable* dataSet_ = nullptr;
    TDataSetState state_ = TDataSetState::dsInactive;
};
