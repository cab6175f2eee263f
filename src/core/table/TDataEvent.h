#pragma once

// The notifications the table sends to its observers.
enum class TDataEvent {
    deStateChange,
    deDataSetChange,
    deFieldChange,
    deUpdateRecord,
    deCheckBrowseMode,
};
