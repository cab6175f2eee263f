#pragma once

// The three states of the results table.
enum class TDataSetState {
    dsInactive, // closed: holds no records
    dsBrowse,   // open, nothing being filled in
    dsInsert,   // open, a new unstored record is current
};
