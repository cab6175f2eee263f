#pragma once

#include "TDataEvent.h"
#include "TDataHandler.h"
#include "TDataSetState.h"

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

    TDataHandler<TDataSource, void(TDataSource& sender)> OnStateChange{*this};
    TDataHandler<TDataSource, void(TDataSource& sender, TFloatField* field)> OnDataChange{*this};
    TDataHandler<TDataSource, void(TDataSource& sender)> OnUpdateData{*this};

    // Called by the table for every notification, in attachment order, that
    // Listens() to. A derived observer that overrides it must call this one to
    // keep its copy of the state and its handlers going.
    virtual void DataEvent(TDataEvent event, TFloatField* field);

    // Whether DataEvent would do anything for `event`: a load sends a dozen
    // notifications per record to every observer, and most reach no handler.
    bool Listens(TDataEvent event) const noexcept { return (listened_ & Bit(event)) != 0; }
    // The events it listens to, one bit each.
    using TEventSet = unsigned;
    static constexpr TEventSet Bit(TDataEvent event) noexcept {
        return TEventSet{1} << static_cast<unsigned>(event);
    }
    TEventSet Listened() const noexcept { return listened_; }

protected:
    // For a derived observer whose DataEvent wants every notification.
    void ListenToEverything() noexcept {
        listensToEverything_ = true;
        Relisten();
    }

private:
    template <class, class> friend class TDataHandler;
    void HandlersChanged() { Relisten(); }
    // Works out the events it listens to afresh and tells its table of a change.
    void Relisten() noexcept;
    void UpdateState();
    void SetState(TDataSetState state);

    TMemTable* dataSet_ = nullptr;
    TDataSetState state_ = TDataSetState::dsInactive;
    bool listensToEverything_ = false;
    TEventSet listened_ = Bit(TDataEvent::deStateChange);
};
