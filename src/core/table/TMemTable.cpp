/*
 * Implements the table's states and operations over a shared record store, and its observer
 * notifications. Open creates the store and Close drops it. Append fills insertBuffer_, which Post
 * stores and Cancel discards, and moving or appending in insert state first finishes that record
 * through CheckBrowseMode. Every notification goes through Notify, which skips events no attached
 * observer listens to, and everything while controls are disabled. Dispatch tells observers in
 * attachment order, leaving nullptr holes for those that detach mid-dispatch, and the outermost
 * EndDispatch removes them.
 */
#include "TMemTable.h"

#include "EDatabaseError.h"
#include "EListError.h"
#include "EOutOfMemory.h"
#include "TDataSource.h"
#include "TFloatField.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <utility>

namespace {

[[noreturn]] void ListIndexError(long long index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Equal only at equal lengths, comparing char by char after tolower; the cast to unsigned char
// keeps negative chars within tolower's domain.
bool SameText(std::string_view a, std::string_view b) noexcept {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

TMemTable::TMemTable(std::string name) : name_(std::move(name)) {}

TMemTable::~TMemTable() {
    Close();
    // Observers outlive the table only detached, never pointing at it.
    while (!dataSources_.empty()) {
        // Popped before SetDataSet, so the observer's RemoveDataSource finds nothing to erase and
        // leaves the list alone while it is walked.
        TDataSource* source = dataSources_.back();
        dataSources_.pop_back();
        if (source != nullptr)
            source->SetDataSet(nullptr);
    }
}

void TMemTable::Open() {
    if (Active())
        return;
    try {
        // Built with the current field count, which AddField keeps fixed while open; if this
        // fails, the table stays closed.
        records_ = std::make_shared<TRecordStore>(FieldCount());
        shared_ = records_;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    ++openCount_;
    MoveTo(-1);
    SetState(TDataSetState::dsBrowse);
    CheckBrowseMode();
    Notify(TDataEvent::deDataSetChange);
}

void TMemTable::Close() {
    if (!Active())
        return;
    // An unposted record is discarded, not posted, even when values were written into it.
    Cancel();
    // Sent while the store still exists, but RecordCount already reports 0 because the table is no
    // longer active.
    SetState(TDataSetState::dsInactive);
    // Readers that still show the records keep them alive; the last one gives them back.
    shared_.reset();
    records_.reset();
    MoveTo(-1);
}

void TMemTable::Append() {
    CheckBrowseMode();
    insertBuffer_ = TRecordStore::TRecord{};
    SetState(TDataSetState::dsInsert);
    Notify(TDataEvent::deDataSetChange);
}

void TMemTable::Post() {
    if (state_ != TDataSetState::dsInsert)
        DatabaseError("Dataset not in edit or insert mode");
    Notify(TDataEvent::deUpdateRecord);
    // An observer may have finished the record itself from inside a notification.
    if (state_ != TDataSetState::dsInsert)
        return;
    Notify(TDataEvent::deCheckBrowseMode);
    if (state_ != TDataSetState::dsInsert)
        return;
    // If Add fails, the EOutOfMemory leaves the table in insert state with the record unstored.
    StoreCurrent();
    SetState(TDataSetState::dsBrowse);
    Notify(TDataEvent::deDataSetChange);
}

void TMemTable::Cancel() {
    if (state_ != TDataSetState::dsInsert)
        return;
    Notify(TDataEvent::deCheckBrowseMode);
    if (state_ != TDataSetState::dsInsert)
        return;
    SetState(TDataSetState::dsBrowse);
    Notify(TDataEvent::deDataSetChange);
}

void TMemTable::FieldIndexError(int index) {
    ListIndexError(index);
}

TFloatField& TMemTable::FieldByName(std::string_view name) {
    for (TFloatField* field : fields_)
        if (SameText(field->FieldName(), name))
            return *field;
    DatabaseError("Field '" + std::string(name) + "' not found");
}

void TMemTable::First() {
    CheckBrowseMode();
    MoveTo(StoredCount() == 0 ? -1 : 0);
}

void TMemTable::Next() {
    CheckBrowseMode();
    // Past the last record it stays put and only sets eof_: with three records at recNo_ 2, the
    // test 3 < 3 fails; from -1 it moves to record 0.
    if (recNo_ + 1 < static_cast<TBookmark>(StoredCount()))
        MoveTo(recNo_ + 1);
    else
        eof_ = true;
}

bool TMemTable::Eof() const noexcept {
    return eof_;
}

TMemTable::TBookmark TMemTable::GetBookmark() const noexcept {
    return state_ == TDataSetState::dsBrowse ? recNo_ : -1;
}

void TMemTable::GotoBookmark(TBookmark bookmark) {
    // Checked before CheckActive, so -1 does nothing even on a closed table.
    if (bookmark < 0)
        return;
    CheckActive();
    // Range checked before CheckBrowseMode, which can only add a record by posting, so the
    // bookmark stays valid.
    if (bookmark >= static_cast<TBookmark>(StoredCount()))
        ListIndexError(bookmark);
    CheckBrowseMode();
    MoveTo(bookmark);
}

void TMemTable::DisableControls() {
    if (disableCount_ == 0)
        disableState_ = state_;
    ++disableCount_;
}

void TMemTable::EnableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    // Observers missed every notification while disabled; one deStateChange makes them read
    // State() afresh. For example, if disabled in browse and then Append and Post run, only
    // deDataSetChange goes out.
    if (disableState_ != state_)
        Notify(TDataEvent::deStateChange);
    if (disableState_ != TDataSetState::dsInactive && Active())
        Notify(TDataEvent::deDataSetChange);
}

bool TMemTable::ControlsDisabled() const noexcept {
    return disableCount_ > 0;
}

bool TMemTable::StoredIsNull(std::size_t record, int field) const {
    // CheckStored compares against RecordCount, so any read on a closed table is an EListError.
    CheckStored(record, field);
    return records_->IsNull(record, field);
}

double TMemTable::StoredAsFloat(std::size_t record, int field) const {
    CheckStored(record, field);
    return records_->AsFloat(record, field);
}

int TMemTable::AddField(TFloatField& field) {
    if (Active())
        DatabaseError("Cannot perform this operation on an open dataset");
    if (FieldCount() == TRecordStore::kMaxFields)
        throw EListError("List capacity out of bounds (" + std::to_string(FieldCount() + 1) + ")");
    fields_.push_back(&field);
    return FieldCount() - 1;
}

bool TMemTable::CurrentIsNull(int field) const noexcept {
    if (state_ == TDataSetState::dsInsert)
        return insertBuffer_.IsNull(field);
    // recNo_ is -1 whenever the table is closed, so records_ is read only while it exists; with no
    // current record, the field reads as null.
    return recNo_ < 0 || records_->IsNull(static_cast<std::size_t>(recNo_), field);
}

double TMemTable::CurrentAsFloat(int field) const noexcept {
    if (state_ == TDataSetState::dsInsert)
        return insertBuffer_.AsFloat(field);
    return recNo_ < 0 ? 0.0 : records_->AsFloat(static_cast<std::size_t>(recNo_), field);
}

void TMemTable::AddDataSource(TDataSource& source) {
    dataSources_.push_back(&source);
    CountListeners(source.Listened(), +1);
}

void TMemTable::ListenersChanged(unsigned before, unsigned now) noexcept {
    CountListeners(before, -1);
    CountListeners(now, +1);
}

void TMemTable::CountListeners(unsigned events, int change) noexcept {
    // Only the first kEventCount bits count: an observer that listens to everything, with all bits
    // set, adds one to each of the five counts.
    for (std::size_t event = 0; event < kEventCount; ++event)
        if (((events >> event) & 1u) != 0)
            listeners_[event] += change;
}

void TMemTable::RemoveDataSource(TDataSource& source) noexcept {
    const auto found = std::ranges::find(dataSources_, &source);
    if (found == dataSources_.end())
        return;
    CountListeners(source.Listened(), -1);
    // Erasing during a notification would shift the observers not yet told.
    if (dispatchDepth_ > 0) {
        *found = nullptr;
        detachedDuringDispatch_ = true;
    } else {
        dataSources_.erase(found);
    }
}

void TMemTable::Dispatch(TDataEvent event, TFloatField* field) {
    ++dispatchDepth_;
    try {
        NotifyEach(event, field);
    } catch (...) {
        // The depth must drop even when an observer throws, or later detaches would never be
        // compacted.
        EndDispatch();
        throw;
    }
    EndDispatch();
}

void TMemTable::NotifyEach(TDataEvent event, TFloatField* field) {
    // By index: an observer may attach or detach observers while it is told.
    for (std::size_t i = 0; i < dataSources_.size(); ++i)
        if (TDataSource* source = dataSources_[i]; source != nullptr && source->Listens(event))
            source->DataEvent(event, field);
}

void TMemTable::EndDispatch() noexcept {
    // Only after a detach: a load sends sixteen notifications per record.
    if (--dispatchDepth_ == 0 && detachedDuringDispatch_) {
        // Holes are removed only once no notification is in progress, which keeps indices stable
        // for every outer NotifyEach.
        std::erase(dataSources_, nullptr);
        detachedDuringDispatch_ = false;
    }
}

void TMemTable::SetState(TDataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    // Every state change starts with nothing written, which is what CheckBrowseMode's choice
    // between post and cancel reads.
    modified_ = false;
    Notify(TDataEvent::deStateChange);
}

void TMemTable::CheckActive() const {
    if (!Active())
        DatabaseError("Cannot perform this operation on a closed dataset");
}

void TMemTable::CheckBrowseMode() {
    CheckActive();
    // Observers may finish the record themselves here; the table decides only if it is still in
    // insert state.
    Notify(TDataEvent::deCheckBrowseMode);
    if (state_ != TDataSetState::dsInsert)
        return;
    if (modified_)
        Post();
    else
        Cancel();
}

void TMemTable::StoreCurrent() {
    try {
        records_->Add(insertBuffer_);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    MoveTo(static_cast<TBookmark>(StoredCount()) - 1);
}

std::size_t TMemTable::StoredCount() const noexcept {
    return records_ ? records_->Count() : 0;
}

void TMemTable::MoveTo(TBookmark record) noexcept {
    recNo_ = record;
    eof_ = record < 0;
}

void TMemTable::CheckStored(std::size_t record, int field) const {
    if (record >= RecordCount())
        ListIndexError(static_cast<long long>(record));
    if (field < 0 || field >= FieldCount())
        ListIndexError(field);
}

void TMemTable::DatabaseError(const std::string& text) const {
    throw EDatabaseError(name_.empty() ? text : name_ + ": " + text);
}
