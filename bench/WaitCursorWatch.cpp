#include "WaitCursorWatch.h"

#include "TMemTable.h"

#include <QCursor>
#include <QGuiApplication>

WaitCursorWatch::WaitCursorWatch(TMemTable& table) {
    OnStateChange = [this](TDataSource&) { StateChanged(); };
    SetDataSet(&table);
}

WaitCursorWatch::~WaitCursorWatch() {
    SetDataSet(nullptr);
}

// Browse state with records stored: a post (an open leaves the table empty).
void WaitCursorWatch::StateChanged() {
    if (State() != TDataSetState::dsBrowse || DataSet()->RecordCount() == 0)
        return;
    ++posts_;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor != nullptr && cursor->shape() == Qt::WaitCursor)
        ++postsUnderWaitCursor_;
}
