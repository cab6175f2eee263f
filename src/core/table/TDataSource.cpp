/*
 * Keeps an observer's copy of its table's state in step and turns the table's notifications into
 * handler calls. SetDataSet attaches and detaches through the table, and SetState runs the
 * handlers. When the copy opens or closes, SetState also calls Relisten, which reports the changed
 * set of listened events so that the table's per-event counts match its attached observers.
 */
#include "TDataSource.h"

#include "TMemTable.h"

TDataSource::~TDataSource() {
    // Quietly: a handler must not run on an observer that is being destroyed.
    if (dataSet_ != nullptr)
        dataSet_->RemoveDataSource(*this);
}

void TDataSource::SetDataSet(TMemTable* table) {
    if (table == dataSet_)
        return;
    if (dataSet_ != nullptr) {
        dataSet_->RemoveDataSource(*this);
        // Cleared before UpdateState, so Relisten does not report to a table that has already
        // taken this observer's bits off its counts.
        dataSet_ = nullptr;
        UpdateState();
    }
    if (table != nullptr) {
        // The table first counts the closed set; UpdateState then reports any wider set through
        // ListenersChanged.
        table->AddDataSource(*this);
        dataSet_ = table;
        UpdateState();
    }
}

void TDataSource::DataEvent(TDataEvent event, TFloatField* field) {
    if (event == TDataEvent::deStateChange) {
        UpdateState();
        return;
    }
    if (state_ == TDataSetState::dsInactive)
        return;
    switch (event) {
    case TDataEvent::deFieldChange:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case TDataEvent::deDataSetChange:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    case TDataEvent::deStateChange:
    case TDataEvent::deCheckBrowseMode:
        break;
    }
}

void TDataSource::Relisten() noexcept {
    TEventSet listened = Bit(TDataEvent::deStateChange);
    if (listensToEverything_) {
        listened = ~TEventSet{0};
    } else if (state_ != TDataSetState::dsInactive) {
        if (OnDataChange)
            listened |= Bit(TDataEvent::deFieldChange) | Bit(TDataEvent::deDataSetChange);
        if (OnUpdateData)
            listened |= Bit(TDataEvent::deUpdateRecord);
    }
    if (listened == listened_)
        return;
    if (dataSet_ != nullptr)
        dataSet_->ListenersChanged(listened_, listened);
    listened_ = listened;
}

void TDataSource::UpdateState() {
    SetState(dataSet_ != nullptr ? dataSet_->State() : TDataSetState::dsInactive);
}

void TDataSource::SetState(TDataSetState state) {
    if (state == state_)
        return;
    const TDataSetState prior = state_;
    state_ = state;
    // What it listens to depends only on whether its copy is closed.
    if ((prior == TDataSetState::dsInactive) != (state == TDataSetState::dsInactive))
        Relisten();
    if (OnStateChange)
        OnStateChange(*this);
    // Attaching to an open table, or that table opening, reports its data once, with a null field.
    if (prior == TDataSetState::dsInactive && OnDataChange)
        OnDataChange(*this, nullptr);
}
