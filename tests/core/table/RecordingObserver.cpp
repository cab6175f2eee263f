/*
 * Turns every notification a table sends, and every handler call, into one text line in the
 * observer's log, so tests can compare whole sequences as string lists. DataEvent logs the event
 * name, the table's state and its record count, then hands the event on to TDataSource. The
 * handlers, installed in the constructor, log their own lines, so each notification line comes
 * before the handler lines it causes.
 */
#include "RecordingObserver.h"

#include "TFloatField.h"
#include "TMemTable.h"

namespace {

// Only the field-change case reads field, so field must be non-null there; the other events may
// pass null.
QString EventName(TDataEvent event, const TFloatField* field) {
    switch (event) {
    case TDataEvent::deStateChange:
        return QStringLiteral("state");
    case TDataEvent::deDataSetChange:
        return QStringLiteral("dataset");
    case TDataEvent::deFieldChange:
        return QStringLiteral("field:") + QString::fromStdString(field->FieldName());
    case TDataEvent::deUpdateRecord:
        return QStringLiteral("update");
    case TDataEvent::deCheckBrowseMode:
        return QStringLiteral("check");
    }
    // An enumerator outside the listed cases gives an empty string.
    return {};
}

} // namespace

QString StateName(TDataSetState state) {
    switch (state) {
    case TDataSetState::dsInactive:
        return QStringLiteral("closed");
    case TDataSetState::dsBrowse:
        return QStringLiteral("browse");
    case TDataSetState::dsInsert:
        return QStringLiteral("insert");
    }
    return {};
}

RecordingObserver::RecordingObserver() {
    ListenToEverything();
    OnStateChange = [this](TDataSource& sender) {
        // Logs the state of the observer's own copy (sender), which tests show can be "closed" on
        // detach while no table notification is logged.
        log << "OnStateChange " + StateName(sender.State());
    };
    OnDataChange = [this](TDataSource&, TFloatField* field) {
        // A null field means a whole-record change: after an open this logs the bare
        // "OnDataChange".
        log << (field ? "OnDataChange " + QString::fromStdString(field->FieldName())
                      : QStringLiteral("OnDataChange"));
    };
    OnUpdateData = [this](TDataSource&) { log << QStringLiteral("OnUpdateData"); };
}

void RecordingObserver::DataEvent(TDataEvent event, TFloatField* field) {
    // DataSet() is dereferenced unchecked, so this override relies on being called only while
    // attached.
    const TMemTable& table = *DataSet();
    log << QStringLiteral("%1 %2 %3")
               .arg(EventName(event, field), StateName(table.State()))
               .arg(table.RecordCount());
    // Logging before forwarding puts, for example, "state browse 1" ahead of the "OnStateChange
    // browse" it triggers.
    TDataSource::DataEvent(event, field);
}
