/*
 * Owns the scripted dialog host and the main window. Open queues the file answer before it
 * triggers the action that will ask for it. ChartsFollowTable compares each of the six series with
 * the table's record count.
 */
#include "TViewerUnderTest.h"

#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

TViewerUnderTest::TViewerUnderTest()
    : dialogs_(std::make_unique<TScriptedDialogHost>()), form_(std::make_unique<TForm1>()) {}

TViewerUnderTest::~TViewerUnderTest() = default;

void TViewerUnderTest::Open(const QString& path) {
    dialogs_->fileAnswers.push_back(path);
    form_->actOpenFile->trigger();
}

bool TViewerUnderTest::ChartsFollowTable() const {
    const std::size_t records = form_->mtData.RecordCount();
    for (const TLineSeries* series : {form_->Series1, form_->LineSeries1, form_->LineSeries2,
                                      form_->LineSeries3, form_->LineSeries4, form_->LineSeries5}) {
        // A single series that differs in count makes the whole check false.
        if (series->Count() != records) {
            return false;
        }
    }
    return true;
}
