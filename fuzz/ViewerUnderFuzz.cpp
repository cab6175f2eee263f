/*
 * Runs the viewer's Open command on a fuzz input and compares the outcome with ReferenceLoadOf.
 * The bytes go to a memory file, and the scripted file dialog answers with that file's path and
 * sets the decimal separator while it shows. After the command, the checks cover the messages, the
 * stored records and table state, each chart series, and that the command's descriptor is closed.
 * The form is built once and reused, and each call clears the previous messages.
 */
#include "ViewerUnderFuzz.h"

#include "DecimalSeparator.h"
#include "OffscreenApplication.h"
#include "TApplication.h"
#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The height field, which every series uses for X.
constexpr int kHeightField = 2;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the Open command left the wrong result: %s\n", what);
        std::abort();
    }
}

// Compares bits, so a NaN matches its own bit pattern and -0.0 differs from 0.0.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The values are in the first fields, bit for bit, and every later field is null.
bool RecordHolds(const TMemTable& table, std::size_t record,
                 const TReferenceLoad::TValues& values) {
    for (int field = 0; field < table.FieldCount(); ++field) {
        const auto index = static_cast<std::size_t>(field);
        const bool expected = index < values.size();
        // A match between nullness and expectation is the mismatch: an expected value that is
        // null, or a field beyond the values that is set.
        if (table.StoredIsNull(record, field) == expected ||
            (expected && !SameBits(table.StoredAsFloat(record, field), values[index]))) {
            return false;
        }
    }
    return true;
}

// Reads the current field buffer rather than the stored rows, which is where the unposted record
// of insert state lives.
bool PendingHolds(TMemTable& table, const TReferenceLoad::TValues& values) {
    for (int field = 0; field < table.FieldCount(); ++field) {
        const auto index = static_cast<std::size_t>(field);
        const TFloatField& value = table.Fields(field);
        const bool expected = index < values.size();
        if (value.IsNull() == expected || (expected && !SameBits(value.AsFloat(), values[index]))) {
            return false;
        }
    }
    return true;
}

struct TPoint {
    double x;
    double y;
    bool hasColor;
};

// The points that a full re-read of the posted records gives a series whose
// Y is `yField`: in ascending X, equal X in the order of the records.
std::vector<TPoint> ExpectedPoints(const TMemTable& table, int yField) {
    std::vector<TPoint> points;
    for (std::size_t record = 0; record < table.RecordCount(); ++record) {
        // A null Y becomes 0.0 with hasColor false, so the point still counts but is uncoloured.
        const bool hasY = !table.StoredIsNull(record, yField);
        points.push_back({table.StoredAsFloat(record, kHeightField),
                          hasY ? table.StoredAsFloat(record, yField) : 0.0, hasY});
    }
    // The stable sort keeps record order among equal X values.
    std::stable_sort(points.begin(), points.end(),
                     [](const TPoint& a, const TPoint& b) { return a.x < b.x; });
    return points;
}

} // namespace

// "sweep" names the memory file.
TViewerUnderFuzz::TViewerUnderFuzz() : input_("sweep") {
    application_ = MakeOffscreenApplication();
    dialogs_ = std::make_unique<TScriptedDialogHost>();
    form_ = std::make_unique<TForm1>();
}

TViewerUnderFuzz::~TViewerUnderFuzz() = default;

void TViewerUnderFuzz::LoadAndCheck(std::string_view bytes, char separator) {
    input_.Write(bytes);
    dialogs_->messages.clear();
    // The scripted dialog returns this single path as the chosen file.
    dialogs_->fileAnswers = {QString::fromStdString(input_.Path())};
    // The user's locale has this separator by the time the file is chosen.
    dialogs_->whileFileDialogShows = [separator] { SetDecimalSeparator(separator); };
    form_->actOpenFile->trigger();

    const TReferenceLoad expected = ReferenceLoadOf(bytes, separator);
    CheckMessages(expected);
    CheckTable(expected);
    // Each series is paired with the field it plots as Y.
    CheckSeries(*form_->Series1, form_->mtDataSWR.Index());
    CheckSeries(*form_->LineSeries1, form_->mtDataR.Index());
    CheckSeries(*form_->LineSeries2, form_->mtDatajX.Index());
    CheckSeries(*form_->LineSeries3, form_->mtDataGa.Index());
    CheckSeries(*form_->LineSeries4, form_->mtDataFB.Index());
    CheckSeries(*form_->LineSeries5, form_->mtDataElevation.Index());
    CheckFileClosed();
}

void TViewerUnderFuzz::CheckMessages(const TReferenceLoad& expected) const {
    const std::size_t count = dialogs_->messages.size();
    // Exactly one warning when a line failed, and none otherwise.
    Require(count == (expected.warned ? 1u : 0u), "number of messages");
    if (expected.warned) {
        const TScriptedDialogHost::TMessage& warning = dialogs_->messages.front();
        Require(warning.icon == TDialogHost::TMessageIcon::Warning &&
                    warning.title == QStringLiteral("Warning") &&
                    warning.text == QStringLiteral("Invalid file format"),
                "the warning");
    }
}

void TViewerUnderFuzz::CheckTable(const TReferenceLoad& expected) const {
    TMemTable& table = form_->mtData;
    Require(table.RecordCount() == expected.records.size(), "number of records");
    for (std::size_t record = 0; record < expected.records.size(); ++record) {
        Require(RecordHolds(table, record, expected.records[record]), "a stored record");
    }
    if (expected.warned) {
        // After the warning, the failing line's record stays unposted in insert state.
        Require(table.State() == TDataSetState::dsInsert, "insert state after the warning");
        Require(PendingHolds(table, expected.pending), "the record left unstored");
    } else {
        Require(table.State() == TDataSetState::dsBrowse, "browse state after a whole file");
    }
}

void TViewerUnderFuzz::CheckSeries(const TLineSeries& series, int yField) const {
    const std::vector<TPoint> expected = ExpectedPoints(form_->mtData, yField);
    // The count takes in every record, including those with a null Y.
    Require(series.Count() == expected.size(), "number of chart points");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Require(SameBits(series.XValue(i), expected[i].x) &&
                    SameBits(series.YValue(i), expected[i].y) &&
                    series.HasColor(i) == expected[i].hasColor,
                "a chart point");
    }
}

// The command's own descriptor of the input is gone: only the one that holds
// the file in memory is left.
void TViewerUnderFuzz::CheckFileClosed() const {
    // Every descriptor whose link resolves to the memory file's target is counted. The error_code
    // keeps entries that cannot be read, such as the directory iterator's own, from throwing.
    const std::filesystem::path file = std::filesystem::read_symlink(input_.Path());
    int holders = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        holders += std::filesystem::read_symlink(entry.path(), error) == file ? 1 : 0;
    }
    // One holder means only the TMemoryFile's own descriptor is left.
    Require(holders == 1, "the file is closed after the command");
}
