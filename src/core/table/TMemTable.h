#pragma once

#include "TDataEvent.h"
#include "TDataSetState.h"
#include "TRecordStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDataSource;
class TFloatField;

// The in-memory results table: an append-only list of records of floating
// fields, with the states, operations and observer notifications that the
// loader and the charts rely on. Misuse fails with EDatabaseError, a field
// position out of range with EListError.
class TMemTable {
public:
    explicit TMemTable(std::string name);
    ~TMemTable(); // closes first, then detaches every observer
    TMemTable(const TMemTable&) = delete;
    TMemTable& operator=(const TMemTable&) = delete;

    const std::string& Name() const noexcept { return name_; }

    // --- state and the loader's operations ---
    bool Active() const noexcept { return state_ != TDataSetState::dsInactive; }
    TDataSetState State() const noexcept { return state_; }
    void Open();
    void Close();
    void Append();
    void Post();
    void Cancel();

    // --- fields ---
    int FieldCount() const noexcept { return static_cast<int>(fields_.size()); }
    // EListError "List index out of bounds (%d)". Inline, as is writing a
    // value: the line parser does both for every number it reads.
    TFloatField& Fields(int index) {
        if (index < 0 || index >= FieldCount())
            FieldIndexError(index);
        return *fields_[static_cast<std::size_t>(index)];
    }
    TFloatField& FieldByName(std::string_view name); // case-insensitive; EDatabaseError
    // Fields are added by constructing TFloatField objects on a closed table, at
    // most TRecordStore::kMaxFields of them.

    // --- traversal, used by the charts' re-read ---
    // Moving in insert state first finishes the record being filled in: it is
    // posted if a value was written into it, else cancelled.
    void First();
    void Next();
    bool Eof() const noexcept;
    using TBookmark = std::ptrdiff_t;       // index of a stored record, or -1 for none
    TBookmark GetBookmark() const noexcept; // -1 unless a stored record is current
    void GotoBookmark(TBookmark bookmark);  // -1: stays where it is
    // Counted suspension of notifications; the outermost resume reports what changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const noexcept;

    // --- direct read access to stored records, for readers that keep up incrementally ---
    std::size_t RecordCount() const noexcept { // 0 while closed
        // The records of a closed table are gone, even while its closing is being told.
        return Active() && records_ ? records_->Count() : 0;
    }
    // Goes up at every open, so a reader can tell a refilled table from the one it read.
    std::uint64_t OpenCount() const noexcept { return openCount_; }
    bool StoredIsNull(std::size_t record, int field) const;
    double StoredAsFloat(std::size_t record, int field) const; // 0.0 when null
    // All stored records at once, for a reader that shows them without copying:
    // what it holds stays as it is while records are added or the table closes.
    // Nothing while the table is closed.
    const std::shared_ptr<const TRecordStore>& StoredRecords() const noexcept { return shared_; }

private:
    static constexpr std::size_t kEventCount = 5; // the values of TDataEvent
    friend class TFloatField;
    friend class TDataSource;

    // --- used by the field objects ---
    int AddField(TFloatField& field);
    bool CurrentIsNull(int field) const noexcept;
    double CurrentAsFloat(int field) const noexcept;
    void WriteCurrent(TFloatField& field, int index, double value) {
        if (state_ != TDataSetState::dsInsert)
            DatabaseError("Dataset is not in edit mode.");
        insertBuffer_.Set(index, value);
        modified_ = true;
        Notify(TDataEvent::deFieldChange, &field);
    }
    // --- used by the observers ---
    void AddDataSource(TDataSource& source);
    void RemoveDataSource(TDataSource& source) noexcept;
    // An attached observer now listens to the events `now` instead of `before`.
    void ListenersChanged(unsigned before, unsigned now) noexcept;
    void CountListeners(unsigned events, int change) noexcept;

    // Inline: a load sends about sixteen notifications per record, and most
    // have nobody listening.
    void Notify(TDataEvent event, TFloatField* field = nullptr) {
        if (disableCount_ == 0 && listeners_[static_cast<std::size_t>(event)] != 0)
            Dispatch(event, field);
    }
    void Dispatch(TDataEvent event, TFloatField* field);
    void NotifyEach(TDataEvent event, TFloatField* field);
    void EndDispatch() noexcept;
    void SetState(TDataSetState state);
    void CheckActive() const;
    void CheckBrowseMode();
    void StoreCurrent();
    void MoveTo(TBookmark record) noexcept;
    void CheckStored(std::size_t record, int field) const;
    std::size_t StoredCount() const noexcept;
    [[noreturn]] void DatabaseError(const std::string& text) const;
    [[noreturn]] static void FieldIndexError(int index);

    std::string name_;
    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<TFloatField*> fields_;
    // Attachment order; an entry becomes nullptr when its observer detaches
    // while a notification is being sent, and is removed once it has gone out.
    std::vector<TDataSource*> dataSources_;
    // Per event, how many attached observers listen to it: a notification
    // nobody listens to is not sent at all.
    std::array<int, kEventCount> listeners_{};
    int dispatchDepth_ = 0;
    bool detachedDuringDispatch_ = false; // some entry of dataSources_ is nullptr
    int disableCount_ = 0;
    TDataSetState disableState_ = TDataSetState::dsInactive;
    std::shared_ptr<TRecordStore> records_;      // nullptr while closed
    std::shared_ptr<const TRecordStore> shared_; // the same, as readers see it
    TRecordStore::TRecord insertBuffer_;         // the current record in insert state
    bool modified_ = false;                      // a value was written since the state last changed
    TBookmark recNo_ = -1;                       // current stored record in browse state
    bool eof_ = true;
    std::uint64_t openCount_ = 0;
};
