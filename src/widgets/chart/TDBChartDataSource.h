#pragma once

#include "TDataSource.h"

class TMemTable;

// The hidden observer through which a chart follows one table. Besides its
// copy of the table's state it keeps whether the chart has read the table
// since it last became open (or since the last update-record request), so the
// chart re-reads exactly once for each open and each post.
class TDBChartDataSource : public TDataSource {
public:
    // Made for `table`, not yet attached; was-active is whether the table is open now.
    explicit TDBChartDataSource(const TMemTable& table);

    bool WasActive;
};
