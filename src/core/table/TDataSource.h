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

    // Called by the table for every notification, in attachment order, that
    // Listens() to. A derived observer that overrides it must call this one to
    // keep its copy of the state and its handlers going.
    virtual void DataEvent(TDataEvent event, TFloatField* field);

    // Whether DataEvent would do anything for `event`: a load sends a dozen
    // notifications per record to every observer, and most reach no handler.
    bool Listens(TDataEvent event) const noexcept {
        if (listensToEverything_ || event == TDataEvent::deStateChange)
            return true;
        if (state_ == TDataSetState::dsInactive)
            return false;
        switch (event) {
        case TDataEvent::deFieldChange:
        case TDataEvent::deDataSetChange:
            return static_cast<bool>(OnDataChange);
        case TDataEvent::deUpdateRecord:
            return static_cast<bool>(OnUpdateData);
        default:
            return false;
        }
    }

protected:
    // For a derived observer whose DataEvent wants every notification.
    void ListenToEverything() noexcept { listensToEverything_ = true; }

private:
    void UpdateState();
    void SetState(TDataSetState state);

    TMemTable* dataSet_ = nullptr;
    TDataSetState state_ = TDataSetState::dsInactive;
    bool listensToEverything_ = false;
};
