#pragma once

#include "TDataEvent.h"
#include "TDataSetState.h"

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
    int FieldCount() const noexcept;
    TFloatField& Fields(int index);                 // EListError "List index out of bounds (%d)"
    TFloatField& FieldByName(std::string_view name); // case-insensitive; EDatabaseError

    // --- traversal, used by the charts' re-read ---
    void First();
    void Next();
    bool Eof() const noexcept;
    using TBookmark = std::ptrdiff_t; // index of a stored record, or -1 for none
    TBookmark GetBookmark() const noexcept;
    void GotoBookmark(TBookmark bookmark);
    // Counted suspension of notifications; the outermost resume reports what changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const noexcept;

    // --- direct read access to stored records, for readers that keep up incrementally ---
    std::size_t RecordCount() const noexcept;
    bool StoredIsNull(std::size_t record, int field) const;
    double StoredAsFloat(std::size_t record, int field) const; // 0.0 when null

private:
    friend class TFloatField;
    friend class TDataSource;
    // (implementation details: records, insert buffer, cursor, observers)
    std::string name_;
    TDataSetState state_ = TDataSetState::dsInactive;
};
