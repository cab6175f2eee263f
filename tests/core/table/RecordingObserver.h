#pragma once

#include "TDataSource.h"

#include <QStringList>

// An observer that writes into one log every notification it receives, with
// the table's state and stored record count at that moment ("state browse 1"),
// and every call of its handlers ("OnStateChange browse", "OnDataChange height").
class RecordingObserver : public TDataSource {
public:
    RecordingObserver();

    void DataEvent(TDataEvent event, TFloatField* field) override;

    QStringList log;
};

QString StateName(TDataSetState state);
