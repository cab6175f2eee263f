/*
 * Qt Test cases for the in-memory table mtData, owned by ResultsTable with nine float fields, and
 * for the TDataSource observers attached to it. Most cases drive the table with Run's
 * blank-separated step scripts, attach a RecordingObserver and compare its log with the exact
 * expected sequence of notifications and handler calls. Other cases check stored values bit for
 * bit, the class and message of each rejected operation and that a rejection changes nothing.
 * Further cases cover block accounting through ColumnBlocks and posting while FailingAllocator
 * makes allocation fail. Each case builds its own ResultsTable.
 */
#include "EDatabaseError.h"
#include "EListError.h"
#include "EOutOfMemory.h"
#include "FailingAllocator.h"
#include "GrowingColumn.h"
#include "RecordingObserver.h"
#include "ResultsTable.h"

#include <QtTest>

#include <bit>
#include <functional>
#include <limits>
#include <memory>

using TableAction = std::function<void(ResultsTable&)>;
// Registering these types lets data tables use them as QFETCH column types.
Q_DECLARE_METATYPE(TableAction)
Q_DECLARE_METATYPE(TDataEvent)

namespace {

// Runs a blank-separated list of table operations; "write" stores 1.5 in `height`.
void Run(ResultsTable& t, const QString& script) {
    // SkipEmptyParts makes an empty script run no step, which the rows with setup "" rely on.
    const QStringList steps = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        // Each step maps to one table call. QFAIL only returns from Run, so the calling test goes
        // on running, already marked failed.
        if (step == "open")
            t.mtData.Open();
        else if (step == "close")
            t.mtData.Close();
        else if (step == "append")
            t.mtData.Append();
        else if (step == "post")
            t.mtData.Post();
        else if (step == "cancel")
            t.mtData.Cancel();
        else if (step == "write")
            t.mtDataheight.SetAsFloat(1.5);
        else if (step == "first")
            t.mtData.First();
        else if (step == "next")
            t.mtData.Next();
        else if (step == "disable")
            t.mtData.DisableControls();
        else if (step == "enable")
            t.mtData.EnableControls();
        else
            QFAIL(qPrintable("unknown step " + step));
    }
}

// Each call stores exactly one record, with height set and the other eight fields null.
void AppendPosted(ResultsTable& t, double height) {
    t.mtData.Append();
    t.mtDataheight.SetAsFloat(height);
    t.mtData.Post();
}

// The pass a chart makes over the table from inside a notification.
QList<double> Heights(TMemTable& table) {
    // Suspends notifications during the walk so observers are not told of each cursor move. The
    // bookmark puts the cursor back on the record that was current. Resuming sends a data-set
    // change, which postStateChangeSeesTheNewRecordLast relies on.
    QList<double> heights;
    table.DisableControls();
    const TMemTable::TBookmark bookmark = table.GetBookmark();
    TFloatField& height = table.FieldByName("height");
    // height is one field object whose value follows the current record, so each Next changes what
    // AsFloat returns.
    for (table.First(); !table.Eof(); table.Next())
        heights << height.AsFloat();
    table.GotoBookmark(bookmark);
    table.EnableControls();
    return heights;
}

// Comparing raw bits tells -0.0 from 0.0 and lets a NaN equal itself, which a plain QCOMPARE on
// doubles would not do.
quint64 Bits(double value) {
    return std::bit_cast<quint64>(value);
}

// The log of an attached RecordingObserver when its table opens. The state notification calls both
// handlers, and the data-set notification calls OnDataChange once more.
const QStringList kOpen{"state browse 0", "OnStateChange browse", "OnDataChange",
                        "check browse 0", "dataset browse 0",     "OnDataChange"};

} // namespace

class TestMemTable : public QObject {
    Q_OBJECT

private slots:
    void notificationSequence_data();
    void notificationSequence();
    void observerIgnoresNotificationsWhileItsCopyIsClosed_data();
    void observerIgnoresNotificationsWhileItsCopyIsClosed();
    void attachingTakesTheTableStateAndDetachingCloses();
    void unassignedHandlersAreSkipped();
    void handlersSetWhileAttachedAreCalled();
    void closeGivesBackEveryBlock();
    void observersMayAttachAndDetachWhileNotified();
    void observerDestroyedBeforeTheTable();
    void destroyingTheTableClosesItAndDetaches_data();
    void destroyingTheTableClosesItAndDetaches();
    void postStateChangeSeesTheNewRecordLast();
    void closeInInsertStateShowsOnlyStoredRecords();
    void traversalVisitsRecordsInPostOrder();
    void failures_data();
    void failures();
    void tenthFieldLeavesNineValuesInInsertState();
    void valuesAreStoredBitForBit_data();
    void valuesAreStoredBitForBit();
    void nullIsDistinctFromZero();
    void fieldsArePositionedInCreationOrder();
    void fieldByNameIgnoresCase_data();
    void fieldByNameIgnoresCase();
    void postWithExhaustedMemoryStoresNothing();
};

// Each row gives a setup script, an action script and the log that only the action must produce.
void TestMemTable::notificationSequence_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("open") << ""
                          << "open" << kOpen;
    // Opening an open table or closing a closed one sends nothing, even after the table has been
    // used.
    QTest::newRow("open an open table") << "open"
                                        << "open" << QStringList{};
    QTest::newRow("close a closed table") << ""
                                          << "close" << QStringList{};
    QTest::newRow("close a table closed after use") << "open append write post close"
                                                    << "close" << QStringList{};
    // The check comes before the state change, and the count stays 0 because the new record is not
    // yet stored.
    QTest::newRow("append in browse state")
        << "open"
        << "append"
        << QStringList{"check browse 0", "state insert 0", "OnStateChange insert",
                       "dataset insert 0", "OnDataChange"};
    QTest::newRow("write") << "open append"
                           << "write"
                           << QStringList{"field:height insert 0", "OnDataChange height"};
    // The update notification and OnUpdateData come before the state change, and the count is
    // already 1 when "state browse 1" is logged.
    QTest::newRow("post") << "open append write"
                          << "post" << QStringList{"update insert 0",      "OnUpdateData",
                                                   "check insert 0",       "state browse 1",
                                                   "OnStateChange browse", "dataset browse 1",
                                                   "OnDataChange"};
    // A post with no value written still stores a record, raising the count to 1.
    QTest::newRow("post a record without values")
        << "open append"
        << "post" << QStringList{"update insert 0", "OnUpdateData",         "check insert 0",
                                 "state browse 1",  "OnStateChange browse", "dataset browse 1",
                                 "OnDataChange"};
    // Cancel discards the written record, so the count stays 1 from the earlier post.
    QTest::newRow("cancel") << "open append post append write"
                            << "cancel"
                            << QStringList{"check insert 1", "state browse 1",
                                           "OnStateChange browse", "dataset browse 1",
                                           "OnDataChange"};
    QTest::newRow("cancel in browse state") << "open"
                                            << "cancel" << QStringList{};
    QTest::newRow("close in browse state")
        << "open append post"
        << "close" << QStringList{"state closed 0", "OnStateChange closed"};
    // Closing in insert state cancels first: the observer sees a return to browse with 1 record,
    // then the close.
    QTest::newRow("close in insert state")
        << "open append post append write"
        << "close" << QStringList{"check insert 1",      "state browse 1", "OnStateChange browse",
                                  "dataset browse 1",    "OnDataChange",   "state closed 0",
                                  "OnStateChange closed"};
    // Append on a written record posts it (count 1), then enters insert state.
    QTest::newRow("append posts a written record")
        << "open append write"
        << "append"
        << QStringList{"check insert 0",       "update insert 0",  "OnUpdateData",
                       "check insert 0",       "state browse 1",   "OnStateChange browse",
                       "dataset browse 1",     "OnDataChange",     "state insert 1",
                       "OnStateChange insert", "dataset insert 1", "OnDataChange"};
    // An unwritten record is cancelled, not posted: there is no update line and the count stays 0.
    QTest::newRow("append cancels an unwritten record")
        << "open append"
        << "append"
        << QStringList{"check insert 0",       "check insert 0",       "state browse 0",
                       "OnStateChange browse", "dataset browse 0",     "OnDataChange",
                       "state insert 0",       "OnStateChange insert", "dataset insert 0",
                       "OnDataChange"};
    QTest::newRow("first posts a written record")
        << "open append write"
        << "first" << QStringList{"check insert 0",   "update insert 0", "OnUpdateData",
                                  "check insert 0",   "state browse 1",  "OnStateChange browse",
                                  "dataset browse 1", "OnDataChange"};
    // Next on an unwritten record cancels it without moving past the stored record.
    QTest::newRow("next cancels an unwritten record")
        << "open append write post append"
        << "next" << QStringList{"check insert 1",       "check insert 1",   "state browse 1",
                                 "OnStateChange browse", "dataset browse 1", "OnDataChange"};
    // In browse state, First only sends the check.
    QTest::newRow("first in browse state") << "open append post"
                                           << "first" << QStringList{"check browse 1"};

    QTest::newRow("resume without suspension") << "open"
                                               << "enable" << QStringList{};
    // A resume with nothing changed still sends a data-set change.
    QTest::newRow("suspend and resume")
        << "open"
        << "disable enable" << QStringList{"dataset browse 0", "OnDataChange"};
    QTest::newRow("nothing while suspended")
        << "open disable"
        << "append write post append write cancel" << QStringList{};
    // The resume reports the net state change and one data-set change, not the field writes or
    // checks made while suspended.
    QTest::newRow("resume after append") << "open disable append write"
                                         << "enable"
                                         << QStringList{"state insert 0", "OnStateChange insert",
                                                        "dataset insert 0", "OnDataChange"};
    // The state before and after the suspension is browse, so the resume reports only a data-set
    // change with the new count.
    QTest::newRow("resume after post")
        << "open disable append write post"
        << "enable" << QStringList{"dataset browse 1", "OnDataChange"};
    // Suspensions nest: only the outermost enable reports.
    QTest::newRow("inner resume sends nothing") << "open disable disable append"
                                                << "enable" << QStringList{};
    QTest::newRow("outer resume reports") << "open disable disable append enable"
                                          << "enable"
                                          << QStringList{"state insert 0", "OnStateChange insert",
                                                         "dataset insert 0", "OnDataChange"};
    // From closed to browse the resume reports a state change only, whose handlers include
    // OnDataChange.
    QTest::newRow("resume after open")
        << "disable open"
        << "enable" << QStringList{"state browse 0", "OnStateChange browse", "OnDataChange"};
    QTest::newRow("resume after close")
        << "open append post disable close"
        << "enable" << QStringList{"state closed 0", "OnStateChange closed"};
    // The close and the reopen cancel out, leaving browse, so only a data-set change with count 0
    // is reported.
    QTest::newRow("resume after close and open")
        << "open append post disable close open"
        << "enable" << QStringList{"dataset browse 0", "OnDataChange"};
    // A resume on a closed table reports nothing.
    QTest::newRow("resume on a closed table") << "disable"
                                              << "enable" << QStringList{};
}

void TestMemTable::notificationSequence() {
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    ResultsTable t;
    RecordingObserver observer;
    // Attaching calls the observer's handlers at once. Those lines, with the setup's lines, are
    // cleared before the action.
    observer.SetDataSet(&t.mtData);
    Run(t, setup);
    observer.log.clear();

    Run(t, action);

    QCOMPARE(observer.log, expected);
}

void TestMemTable::observerIgnoresNotificationsWhileItsCopyIsClosed_data() {
    QTest::addColumn<TDataEvent>("event");
    QTest::newRow("field change") << TDataEvent::deFieldChange;
    QTest::newRow("data-set change") << TDataEvent::deDataSetChange;
    QTest::newRow("update record") << TDataEvent::deUpdateRecord;
}

void TestMemTable::observerIgnoresNotificationsWhileItsCopyIsClosed() {
    QFETCH(TDataEvent, event);
    ResultsTable t;
    QStringList calls;
    // Never attached, this observer's copy is closed, so each of these events reaches no handler.
    TDataSource observer;
    observer.OnDataChange = [&](TDataSource&, TFloatField*) { calls << "OnDataChange"; };
    observer.OnUpdateData = [&](TDataSource&) { calls << "OnUpdateData"; };

    observer.DataEvent(event, &t.mtDataheight);

    QCOMPARE(calls, QStringList{});
}

void TestMemTable::attachingTakesTheTableStateAndDetachingCloses() {
    ResultsTable t;
    t.mtData.Open();
    RecordingObserver observer;

    // Attaching to an open table calls the handlers directly with no notification line, because
    // DataEvent is not involved.
    observer.SetDataSet(&t.mtData);
    QCOMPARE(observer.log, (QStringList{"OnStateChange browse", "OnDataChange"}));
    observer.log.clear();
    // Detaching calls OnStateChange with the observer's copy closed. After that, the table's
    // activity is not logged.
    observer.SetDataSet(nullptr);
    Run(t, "append write post");

    QCOMPARE(observer.log, QStringList{"OnStateChange closed"});
    QCOMPARE(observer.DataSet(), nullptr);
}

void TestMemTable::unassignedHandlersAreSkipped() {
    ResultsTable t;
    // No handler is assigned, so every notification must be skipped without throwing while the
    // observer's state copy still follows the table.
    TDataSource observer;
    observer.SetDataSet(&t.mtData);

    QVERIFY_THROWS_NO_EXCEPTION(Run(t, "open append write post append write close open"));
    QCOMPARE(observer.State(), TDataSetState::dsBrowse);
}

// A notification no observer has a handler for is not sent; a handler set or
// cleared after attaching counts from then on, as does a second observer.
void TestMemTable::handlersSetWhileAttachedAreCalled() {
    ResultsTable t;
    QStringList calls;
    TDataSource first;
    TDataSource second;
    first.SetDataSet(&t.mtData);
    Run(t, "open append write");
    // Set only after "open append write", so the attach and those steps logged nothing. The next
    // write gives "first height", and the post gives "first update" and one "first".
    first.OnDataChange = [&](TDataSource&, TFloatField* field) {
        calls << (field ? "first " + QString::fromStdString(field->FieldName()) : "first");
    };
    first.OnUpdateData = [&](TDataSource&) { calls << "first update"; };
    Run(t, "write post");
    // Once first's OnDataChange is cleared, the append and write that follow reach only second:
    // one line for the data-set change, one for the field change.
    first.OnDataChange = nullptr;
    second.SetDataSet(&t.mtData);
    second.OnDataChange = [&](TDataSource&, TFloatField*) { calls << "second"; };
    Run(t, "append write");
    // With second detached, no observer has OnDataChange, so the last write logs nothing and the
    // post logs only "first update".
    second.SetDataSet(nullptr);
    Run(t, "write post");

    QCOMPARE(calls, (QStringList{"first height", "first update", "first", "second", "second",
                                 "first update"}));
}

// The records of a closed table are gone at once: a large table is freed in
// a few dozen blocks, none of them left behind.
void TestMemTable::closeGivesBackEveryBlock() {
    ResultsTable t;
    const std::size_t before = ColumnBlocks::InUse();
    t.mtData.Open();
    // 300000 posts fill many blocks, and the block count is checked to stay within a small bound.
    for (int i = 0; i < 300000; ++i)
        AppendPosted(t, i);
    const std::size_t held = ColumnBlocks::InUse() - before;
    // QVERIFY2 prints the number of blocks held when the bound is not met.
    QVERIFY2(held > 0 && held <= 10 * 11, qPrintable(QString::number(held)));
    t.mtData.Close();
    // Close must return the block count exactly to its level before Open.
    QCOMPARE(ColumnBlocks::InUse(), before);
}

void TestMemTable::observersMayAttachAndDetachWhileNotified() {
    ResultsTable t;
    TDataSource leaving;
    RecordingObserver staying;
    RecordingObserver joining;
    // The detach gives this handler a closed state, and the check makes it return then, so it acts
    // only once.
    leaving.OnStateChange = [&](TDataSource& self) {
        if (self.State() != TDataSetState::dsBrowse)
            return;
        self.SetDataSet(nullptr);
        joining.SetDataSet(&t.mtData);
    };
    leaving.SetDataSet(&t.mtData);
    staying.SetDataSet(&t.mtData);

    t.mtData.Open();

    QCOMPARE(staying.log, kOpen);
    // Joining first logs its attach handlers. The state notification still in progress then
    // reaches it, but its copy is already in browse, so no handler line follows.
    QCOMPARE(joining.log, (QStringList{"OnStateChange browse", "OnDataChange", "state browse 0",
                                       "check browse 0", "dataset browse 0", "OnDataChange"}));
    QCOMPARE(leaving.DataSet(), nullptr);
}

void TestMemTable::observerDestroyedBeforeTheTable() {
    ResultsTable t;
    RecordingObserver staying;
    staying.SetDataSet(&t.mtData);
    {
        // Destroyed while attached: the later open must reach only staying, whose log matches
        // kOpen.
        RecordingObserver leaving;
        leaving.SetDataSet(&t.mtData);
    }

    t.mtData.Open();

    QCOMPARE(staying.log, kOpen);
}

void TestMemTable::destroyingTheTableClosesItAndDetaches_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("browse state") << "open append post"
                                  << QStringList{"state closed 0", "OnStateChange closed"};
    // In insert state, destruction cancels the record (back to browse with 1) before closing.
    QTest::newRow("insert state") << "open append post append write"
                                  << QStringList{"check insert 1",       "state browse 1",
                                                 "OnStateChange browse", "dataset browse 1",
                                                 "OnDataChange",         "state closed 0",
                                                 "OnStateChange closed"};
    // The closing is not told while suspended; detaching still closes the observer's copy.
    QTest::newRow("suspended") << "open disable" << QStringList{"OnStateChange closed"};
}

void TestMemTable::destroyingTheTableClosesItAndDetaches() {
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    // Held by unique_ptr so that reset destroys the table while the observer still lives.
    auto t = std::make_unique<ResultsTable>();
    RecordingObserver observer;
    observer.SetDataSet(&t->mtData);
    Run(*t, setup);
    observer.log.clear();

    t.reset();

    QCOMPARE(observer.log, expected);
    // Destroying the table leaves the observer detached with its copy closed.
    QCOMPARE(observer.DataSet(), nullptr);
    QCOMPARE(observer.State(), TDataSetState::dsInactive);
}

void TestMemTable::postStateChangeSeesTheNewRecordLast() {
    ResultsTable t;
    RecordingObserver recorder;
    TDataSource reader;
    QList<QList<double>> seen;
    // On every change to browse, the reader walks the whole table from inside the notification.
    reader.OnStateChange = [&](TDataSource& self) {
        if (self.State() == TDataSetState::dsBrowse)
            seen << Heights(t.mtData);
    };
    recorder.SetDataSet(&t.mtData);
    reader.SetDataSet(&t.mtData);
    t.mtData.Open();
    AppendPosted(t, 1.0);
    AppendPosted(t, 2.0);
    recorder.log.clear();

    AppendPosted(t, 3.0);

    // One walk per change to browse: {} at open, then one more height after each post, with the
    // new record last.
    QCOMPARE(seen, (QList<QList<double>>{{}, {1.0}, {1.0, 2.0}, {1.0, 2.0, 3.0}}));
    // The reader's resume tells a data-set change; the post's own still follows.
    QCOMPARE(recorder.log.mid(7),
             (QStringList{"update insert 2", "OnUpdateData", "check insert 2", "state browse 3",
                          "OnStateChange browse", "dataset browse 3", "OnDataChange",
                          "dataset browse 3", "OnDataChange"}));
    // Heights restored the bookmark, so the new record, zero-based position 2, is still current.
    QCOMPARE(t.mtData.GetBookmark(), TMemTable::TBookmark{2});
    QCOMPARE(t.mtDataheight.AsFloat(), 3.0);
}

void TestMemTable::closeInInsertStateShowsOnlyStoredRecords() {
    ResultsTable t;
    TDataSource reader;
    QList<QList<double>> seen;
    reader.OnStateChange = [&](TDataSource& self) {
        if (self.State() == TDataSetState::dsBrowse)
            seen << Heights(t.mtData);
    };
    t.mtData.Open();
    AppendPosted(t, 1.0);
    AppendPosted(t, 2.0);
    t.mtData.Append();
    t.mtDataheight.SetAsFloat(99.0);
    // The reader is attached while the unposted 99.0 is pending. Attaching in insert state does no
    // walk, and the clear makes sure seen starts empty.
    reader.SetDataSet(&t.mtData);
    seen.clear();

    t.mtData.Close();
    // Close cancels before closing, so the one walk sees only the two stored heights.
    QCOMPARE(seen, (QList<QList<double>>{{1.0, 2.0}}));
    QCOMPARE(reader.State(), TDataSetState::dsInactive);

    // Reopening shows an empty table: closing discarded the stored records.
    t.mtData.Open();
    t.mtData.First();
    QVERIFY(t.mtData.Eof());
    QCOMPARE(t.mtData.RecordCount(), std::size_t{0});
}

void TestMemTable::traversalVisitsRecordsInPostOrder() {
    ResultsTable t;
    t.mtData.Open();
    t.mtData.First();
    QVERIFY(t.mtData.Eof());
    // An empty table has no current record, and its bookmark is -1.
    QCOMPARE(t.mtData.GetBookmark(), TMemTable::TBookmark{-1});
    for (double height : {3.0, 1.0, 3.0, 2.0})
        AppendPosted(t, height);

    QCOMPARE(Heights(t.mtData), (QList<double>{3.0, 1.0, 3.0, 2.0}));
    // The arguments are record position, then field position: record 2, field 2 (height) holds the
    // second 3.0.
    QCOMPARE(t.mtData.StoredAsFloat(2, 2), 3.0);

    t.mtData.First();
    QVERIFY(!t.mtData.Eof());
    t.mtData.Next();
    const TMemTable::TBookmark second = t.mtData.GetBookmark();
    // From the second record, three Next calls reach the third, then the fourth, then Eof.
    for (int i = 0; i < 3; ++i)
        t.mtData.Next();
    QVERIFY(t.mtData.Eof());
    QCOMPARE(t.mtDataheight.AsFloat(), 2.0); // the last record stays current
    t.mtData.GotoBookmark(second);
    QCOMPARE(t.mtDataheight.AsFloat(), 1.0);
    t.mtData.Append();
    // The record being inserted has no position yet, so its bookmark is -1.
    QCOMPARE(t.mtData.GetBookmark(), TMemTable::TBookmark{-1});
    QVERIFY(t.mtDataheight.IsNull()); // reads see the record being inserted
}

void TestMemTable::failures_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<TableAction>("action");
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("message");

    // Messages carry the table name as a prefix, and each row expects one exact class and text.
    const QString closed = "mtData: Cannot perform this operation on a closed dataset";
    const QString notInsert = "mtData: Dataset not in edit or insert mode";
    const QString notEdit = "mtData: Dataset is not in edit mode.";
    const QString db = "EDatabaseError";
    const QString list = "EListError";
    const TableAction write = [](ResultsTable& t) { t.mtDataheight.SetAsFloat(7.0); };

    QTest::newRow("append on a closed table")
        << "" << TableAction([](ResultsTable& t) { t.mtData.Append(); }) << db << closed;
    QTest::newRow("first on a closed table")
        << "" << TableAction([](ResultsTable& t) { t.mtData.First(); }) << db << closed;
    QTest::newRow("next on a closed table")
        << "" << TableAction([](ResultsTable& t) { t.mtData.Next(); }) << db << closed;
    QTest::newRow("post in browse state")
        << "open append write post" << TableAction([](ResultsTable& t) { t.mtData.Post(); }) << db
        << notInsert;
    // Post on a closed table reports the not-in-insert message, not the closed message.
    QTest::newRow("post on a closed table")
        << "" << TableAction([](ResultsTable& t) { t.mtData.Post(); }) << db << notInsert;
    QTest::newRow("write in browse state") << "open append write post" << write << db << notEdit;
    // A write on a closed table reports the same message as a write in browse state.
    QTest::newRow("write on a closed table") << "" << write << db << notEdit;
    QTest::newRow("field by unknown name")
        << "open append write"
        << TableAction([](ResultsTable& t) { t.mtData.FieldByName("heights"); }) << db
        << "mtData: Field 'heights' not found";
    // Field positions run 0 to 8, so 9 and -1 are both out of bounds and echoed in the message.
    QTest::newRow("field at position 9")
        << "open append write" << TableAction([](ResultsTable& t) { t.mtData.Fields(9); }) << list
        << "List index out of bounds (9)";
    QTest::newRow("field at position -1")
        << "" << TableAction([](ResultsTable& t) { t.mtData.Fields(-1); }) << list
        << "List index out of bounds (-1)";
    QTest::newRow("stored record past the end")
        << "open append write post"
        << TableAction([](ResultsTable& t) { t.mtData.StoredAsFloat(1, 0); }) << list
        << "List index out of bounds (1)";
    QTest::newRow("stored field past the end")
        << "open append write post"
        << TableAction([](ResultsTable& t) { t.mtData.StoredIsNull(0, 9); }) << list
        << "List index out of bounds (9)";
    // A closed table keeps no stored records, so even position 0 is out of bounds.
    QTest::newRow("stored record of a closed table")
        << "open append write post close"
        << TableAction([](ResultsTable& t) { t.mtData.StoredAsFloat(0, 0); }) << list
        << "List index out of bounds (0)";
    QTest::newRow("bookmark past the end")
        << "open append write post"
        << TableAction([](ResultsTable& t) { t.mtData.GotoBookmark(1); }) << list
        << "List index out of bounds (1)";
    // Constructing a field on an open table throws, and the later FieldCount check shows it is not
    // added.
    QTest::newRow("field added to an open table")
        << "open" << TableAction([](ResultsTable& t) { TFloatField extra(t.mtData, "extra"); })
        << db << "mtData: Cannot perform this operation on an open dataset";
}

void TestMemTable::failures() {
    QFETCH(QString, setup);
    QFETCH(TableAction, action);
    QFETCH(QString, errorClass);
    QFETCH(QString, message);
    ResultsTable t;
    RecordingObserver observer;
    observer.SetDataSet(&t.mtData);
    Run(t, setup);
    observer.log.clear();
    const TDataSetState state = t.mtData.State();
    const std::size_t records = t.mtData.RecordCount();
    // The state, the count and the current height are captured after setup so the checks below can
    // show the failure changed none of them.
    const double height = t.mtDataheight.AsFloat();

    try {
        action(t);
        QFAIL("no exception");
    } catch (const Exception& e) {
        QCOMPARE(QString(e.ClassName()), errorClass);
        QCOMPARE(QString::fromStdString(e.Message()), message);
    }

    // A rejected operation must send no notification.
    QCOMPARE(observer.log, QStringList{});
    QCOMPARE(t.mtData.State(), state);
    QCOMPARE(t.mtData.RecordCount(), records);
    QCOMPARE(t.mtDataheight.AsFloat(), height);
    QCOMPARE(t.mtData.FieldCount(), 9);
}

void TestMemTable::tenthFieldLeavesNineValuesInInsertState() {
    ResultsTable t;
    t.mtData.Open();
    t.mtData.Append();
    for (int i = 0; i < 9; ++i)
        t.mtData.Fields(i).SetAsFloat(i + 0.25);

    QVERIFY_THROWS_EXCEPTION(EListError, t.mtData.Fields(9));

    // The failed Fields(9) leaves the record unposted, in insert state, with all nine values
    // intact.
    QCOMPARE(t.mtData.State(), TDataSetState::dsInsert);
    QCOMPARE(t.mtData.RecordCount(), std::size_t{0});
    for (int i = 0; i < 9; ++i) {
        QVERIFY(!t.mtData.Fields(i).IsNull());
        QCOMPARE(t.mtData.Fields(i).AsFloat(), i + 0.25);
    }
}

void TestMemTable::valuesAreStoredBitForBit_data() {
    using limits = std::numeric_limits<double>;
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("negative") << -273.15;
    QTest::newRow("smallest denormal") << limits::denorm_min();
    QTest::newRow("negative denormal") << -limits::denorm_min() * 12345;
    QTest::newRow("smallest normal") << limits::min();
    QTest::newRow("largest") << limits::max();
    QTest::newRow("lowest") << limits::lowest();
    QTest::newRow("infinity") << limits::infinity();
    QTest::newRow("negative infinity") << -limits::infinity();
    // The NaN rows are given as raw bit patterns so that the exact bits, not just NaN-ness, must
    // survive storage.
    QTest::newRow("NaN with payload") << std::bit_cast<double>(0x7ff80000deadbeefULL);
    QTest::newRow("negative NaN") << std::bit_cast<double>(0xfff8000000000001ULL);
}

void TestMemTable::valuesAreStoredBitForBit() {
    QFETCH(double, value);
    ResultsTable t;
    t.mtData.Open();
    // Record 0 is posted with height only, so its Elevation, field 8, stays null for the final
    // check.
    AppendPosted(t, 1.0);
    t.mtData.Append();

    t.mtDataElevation.SetAsFloat(value);
    // The bits are checked while inserting, then after Post on both the current record and stored
    // record 1.
    QCOMPARE(Bits(t.mtDataElevation.AsFloat()), Bits(value));
    t.mtData.Post();

    QCOMPARE(Bits(t.mtDataElevation.AsFloat()), Bits(value));
    QCOMPARE(Bits(t.mtData.StoredAsFloat(1, 8)), Bits(value));
    QVERIFY(!t.mtData.StoredIsNull(1, 8));
    QVERIFY(t.mtData.StoredIsNull(0, 8));
}

void TestMemTable::nullIsDistinctFromZero() {
    ResultsTable t;
    t.mtData.Open();
    t.mtData.Append();
    QVERIFY(t.mtDataR.IsNull());
    // R is field 3, the only field set in record 0.
    t.mtDataR.SetAsFloat(0.0);
    t.mtData.Post();
    t.mtData.Append(); // a blank line: posted without any value
    t.mtData.Post();

    for (int field = 0; field < 9; ++field) {
        // Only field 3 of record 0 is non-null, yet every null field still reads back as 0.0 bits.
        QCOMPARE(t.mtData.StoredIsNull(0, field), field != 3);
        QCOMPARE(Bits(t.mtData.StoredAsFloat(0, field)), Bits(0.0));
        QVERIFY(t.mtData.StoredIsNull(1, field));
        // After the second post the current record is the blank record 1, so every field reads
        // null.
        QVERIFY(t.mtData.Fields(field).IsNull());
        QCOMPARE(Bits(t.mtData.Fields(field).AsFloat()), Bits(0.0));
    }
}

void TestMemTable::fieldsArePositionedInCreationOrder() {
    ResultsTable t;
    const QStringList names{"Id", "Val", "height", "R", "jX", "SWR", "Ga", "FB", "Elevation"};
    QCOMPARE(t.mtData.FieldCount(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(QString::fromStdString(t.mtData.Fields(i).FieldName()), names[i]);
        // Index matches creation order, which is also the position Fields takes.
        QCOMPARE(t.mtData.Fields(i).Index(), i);
    }
}

void TestMemTable::fieldByNameIgnoresCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::newRow("height") << "height" << 2;
    QTest::newRow("HEIGHT") << "HEIGHT" << 2;
    QTest::newRow("Height") << "Height" << 2;
    QTest::newRow("jx") << "jx" << 4;
    QTest::newRow("ELEVATION") << "ELEVATION" << 8;
}

void TestMemTable::fieldByNameIgnoresCase() {
    QFETCH(QString, name);
    QFETCH(int, position);
    ResultsTable t;

    // The addresses are compared, so any spelling must resolve to the very same field object.
    QCOMPARE(&t.mtData.FieldByName(name.toStdString()), &t.mtData.Fields(position));
}

void TestMemTable::postWithExhaustedMemoryStoresNothing() {
    ResultsTable t;
    t.mtData.Open();
    t.mtData.Append();
    t.mtDataheight.SetAsFloat(5.0);
    bool outOfMemory = false;
    {
        // Scoped so that allocation works again before the QCOMPARE calls below, which may
        // allocate.
        FailingAllocator failing;
        try {
            // The first stored record needs memory, so this post must fail with EOutOfMemory.
            t.mtData.Post();
        } catch (const EOutOfMemory&) {
            outOfMemory = true;
        }
    }
    QVERIFY(outOfMemory);
    // The failed post leaves insert state, no stored record and the written height, so a retry can
    // succeed.
    QCOMPARE(t.mtData.State(), TDataSetState::dsInsert);
    QCOMPARE(t.mtData.RecordCount(), std::size_t{0});
    QCOMPARE(t.mtDataheight.AsFloat(), 5.0);
    t.mtData.Post();
    QCOMPARE(t.mtData.StoredAsFloat(0, 2), 5.0);

    // Further records need no memory of their own until the storage grows by a block.
    std::size_t postedWhileFailing = 0;
    outOfMemory = false;
    {
        FailingAllocator failing;
        // The cap of 1000000 ends the loop if no post ever fails.
        while (!outOfMemory && postedWhileFailing < 1000000) {
            t.mtData.Append();
            t.mtDataheight.SetAsFloat(6.0);
            try {
                t.mtData.Post();
                ++postedWhileFailing;
            } catch (const EOutOfMemory&) {
                outOfMemory = true;
            }
        }
    }
    QVERIFY(outOfMemory);
    // At least one post succeeding while allocation fails shows that the storage already had room.
    QVERIFY(postedWhileFailing > 0);
    // Stored records are the one from the first part plus each post that succeeded while failing.
    QCOMPARE(t.mtData.RecordCount(), 1 + postedWhileFailing);
    QCOMPARE(t.mtData.State(), TDataSetState::dsInsert);
    // The record left in insert state by the failed post is stored once allocation works, so the
    // last stored height is 6.0.
    t.mtData.Post();
    QCOMPARE(t.mtData.StoredAsFloat(t.mtData.RecordCount() - 1, 2), 6.0);
}

// Runs every private slot without creating an application object.
QTEST_APPLESS_MAIN(TestMemTable)
#include "TestMemTable.moc"
