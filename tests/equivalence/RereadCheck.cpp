/*
 * Listens to a table as a data source and, on each notification, checks the six chart series
 * against what the table stores. State changes go to StateChanged, field and data-set changes go
 * to FieldWritten, and update requests go straight to CompareCounts. Every check reports through
 * Mismatch, which keeps only the first difference.
 */
#include "RereadCheck.h"

#include "TLineSeries.h"
#include "TMemTable.h"

RereadCheck::RereadCheck(TMemTable& table, const std::array<const TLineSeries*, 6>& series)
    : table_(table), series_(series) {
    OnStateChange = [this](TDataSource&) { StateChanged(); };
    OnUpdateData = [this](TDataSource&) {
        // The pending record is not stored yet, so every chart must still hold one point per
        // stored record. The message numbers that record from 1.
        CompareCounts(
            QStringLiteral("the update request of record %1").arg(table_.RecordCount() + 1),
            table_.RecordCount());
    };
    OnDataChange = [this](TDataSource&, TFloatField* field) { FieldWritten(field); };
    SetDataSet(&table);
}

RereadCheck::~RereadCheck() {
    // The callbacks capture this, so the check detaches before it is destroyed.
    SetDataSet(nullptr);
}

void RereadCheck::StateChanged() {
    const std::size_t stored = table_.RecordCount();
    switch (State()) {
    case TDataSetState::dsInactive:
        ++closes_;
        CompareCounts(QStringLiteral("the close"), 0);
        break;
    case TDataSetState::dsBrowse:
        // A return to browse with more stored records than at the last state change counts as a
        // post. A return with the same count, such as a cancelled close, still gets a full
        // comparison.
        if (stored > storedBefore_)
            ++posts_;
        CompareAll(QStringLiteral("browse state with %1 records").arg(stored));
        break;
    case TDataSetState::dsInsert:
        CompareCounts(QStringLiteral("the append of record %1").arg(stored + 1), stored);
        break;
    }
    // This is updated at every state change, including the states the switch ignores.
    storedBefore_ = stored;
}

// A field-change notification carries the field; the data-set-change that
// follows an open, append or post carries none and changes no point.
void RereadCheck::FieldWritten(TFloatField* field) {
    if (field != nullptr && State() == TDataSetState::dsInsert)
        CompareCounts(
            QStringLiteral("a field written into record %1").arg(table_.RecordCount() + 1),
            table_.RecordCount());
}

void RereadCheck::CompareAll(const QString& moment) {
    ++fullComparisons_;
    const FullReread::TCharts expected = FullReread::Of(table_);
    for (std::size_t chart = 0; chart < series_.size(); ++chart)
        Mismatch(moment, chart,
                 FullReread::Difference(expected[chart], FullReread::Held(*series_[chart])));
}

void RereadCheck::CompareCounts(const QString& moment, std::size_t expected) {
    for (std::size_t chart = 0; chart < series_.size(); ++chart) {
        const std::size_t held = series_[chart]->Count();
        if (held != expected)
            Mismatch(moment, chart,
                     QStringLiteral("%1 points instead of %2").arg(held).arg(expected));
    }
}

void RereadCheck::Mismatch(const QString& moment, std::size_t chart, const QString& difference) {
    // An empty difference means a match. After the first mismatch, any later ones are dropped.
    if (difference.isEmpty() || !firstMismatch_.isEmpty())
        return;
    firstMismatch_ = QStringLiteral("at %1, the %2 chart: %3")
                         .arg(moment, QLatin1String(FullReread::kYFields[chart]), difference);
}
