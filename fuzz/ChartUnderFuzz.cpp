/*
 * Decodes one fuzz input into a page, a size, mouse drags and table records, then loads the
 * records, paints the chart, and checks its axis labels after the load and after each drag. Any
 * failed check aborts the process, so the fuzzer records the input as a crash. The application,
 * dialog host and form are built once in the constructor and reused for every input. Each input
 * undoes the zoom, refills the table and clears the messages, so one input's state does not reach
 * the next.
 */
#include "ChartUnderFuzz.h"

#include "AxisRange.h"
#include "ChartLayout.h"
#include "OffscreenApplication.h"
#include "TApplication.h"
#include "TDBChart.h"
#include "TLineSeries.h"
#include "TScriptedDialogHost.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Header bytes: page, width (2), height (2), drag count.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kDragSize = 8;
// One flag byte followed by two 8-byte doubles.
constexpr std::size_t kRecordSize = 17;
// The page byte is taken modulo this, so byte 13 selects page 1.
constexpr int kPages = 6;
// A label may lie beyond its axis end through rounding: by a pixel, and by a
// few units in the last place of the end, which are more than a pixel on a
// range only a few hundred of them wide.
constexpr double kLabelSlackPixels = 1.0;
constexpr double kLabelSlackLastPlaces = 4.0;

// Aborting rather than throwing, so the fuzzer registers the input as a crash.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the chart went wrong: %s\n", what);
        std::abort();
    }
}

std::uint16_t Unsigned16(std::span<const std::uint8_t> bytes) {
    // Little-endian: bytes 0x34 0x12 give 0x1234. Needs at least two bytes.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

int Signed16(std::span<const std::uint8_t> bytes) {
    // Reinterprets the value as signed, so 0xFFFF gives -1 and a press can lie left of or above
    // the chart.
    return static_cast<std::int16_t>(Unsigned16(bytes));
}

double Double(std::span<const std::uint8_t> bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    // Any bit pattern is accepted, including NaN, infinities and subnormals.
    return std::bit_cast<double>(bits);
}

void SendMouse(TDBChart& chart, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // A move event carries no changed button; press and release both name the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

// How many pixels a unit in the last place of the larger axis end covers.
double LastPlacePixels(const AxisLayout& axis) {
    const AxisRange range = axis.Scale.Range();
    const double magnitude = std::max(std::abs(range.Minimum), std::abs(range.Maximum));
    const double lastPlace = magnitude - std::nextafter(magnitude, 0.0);
    const double span = range.Maximum - range.Minimum;
    // The spacing between the larger end and the next double towards zero, scaled by pixels per
    // unit. It is 0 when the span is zero or not finite, and also when both ends are 0.
    return span > 0.0 && std::isfinite(span) ? lastPlace / span * axis.Scale.Length() : 0.0;
}

// The labels read as numbers and lie on their axis, between the pixels of its two ends.
void CheckAxis(const AxisLayout& axis) {
    for (const QString& text : axis.Texts)
        Require(!text.contains(QLatin1String("NAN")) && !text.contains(QLatin1String("INF")),
                "a label that is no number");
    const AxisRange range = axis.Scale.Range();
    const double startPixel = axis.Scale.ToPixelF(range.Minimum);
    const double endPixel = axis.Scale.ToPixelF(range.Maximum);
    Require(std::isfinite(startPixel) && std::isfinite(endPixel), "an axis end without a pixel");
    // With 0.5 pixels per last place, the slack is 1 + 4 * 0.5 = 3 pixels on each side.
    const double slack = kLabelSlackPixels + kLabelSlackLastPlaces * LastPlacePixels(axis);
    const double low = std::min(startPixel, endPixel) - slack;
    const double high = std::max(startPixel, endPixel) + slack;
    for (const double value : axis.Values) {
        const double pixel = axis.Scale.ToPixelF(value);
        Require(pixel >= low && pixel <= high, "a label beside its axis");
    }
}

} // namespace

TChartUnderFuzz::TChartUnderFuzz() {
    application_ = MakeOffscreenApplication();
    dialogs_ = std::make_unique<TScriptedDialogHost>();
    form_ = std::make_unique<TForm1>();
}

TChartUnderFuzz::~TChartUnderFuzz() = default;

void TChartUnderFuzz::PaintAndCheck(std::span<const std::uint8_t> input) {
    if (input.size() < kHeaderSize)
        return;
    QWidget* page = form_->PC->widget(input[0] % kPages);
    // Assumes each page holds a chart.
    TDBChart& chart = *page->findChild<TDBChart*>();
    chart.UndoZoom();
    // Widths run from 0 to 4096 and heights from 0 to 2304, zero included.
    chart.resize(Unsigned16(input.subspan(1)) % (kMaxWidth + 1),
                 Unsigned16(input.subspan(3)) % (kMaxHeight + 1));
    const std::size_t drags =
        std::min<std::size_t>({input[5], kMaxDrags, (input.size() - kHeaderSize) / kDragSize});
    const std::span<const std::uint8_t> records = input.subspan(kHeaderSize + drags * kDragSize);

    // Cleared so that the check below sees only this input's messages.
    dialogs_->messages.clear();
    const bool finiteValues = LoadRecords(records, chart);
    PaintAndCheckLabels(chart, finiteValues);
    for (std::size_t i = 0; i < drags; ++i) {
        Drag(chart, input.subspan(kHeaderSize + i * kDragSize, kDragSize));
        PaintAndCheckLabels(chart, finiteValues);
    }
    Require(dialogs_->messages.empty(), "an error while painting or zooming");
    // Lets queued events run before the next input reuses the form.
    QCoreApplication::processEvents();
}

// Fills the table afresh; whether every value given is finite.
bool TChartUnderFuzz::LoadRecords(std::span<const std::uint8_t> records, TDBChart& chart) {
    TMemTable& table = form_->mtData;
    TFloatField& height = table.FieldByName("height");
    // The field the page's first series plots as Y, so the records fill the value this chart
    // shows.
    TFloatField& quantity = table.FieldByName(chart.Series(0).YValueSource);
    // Closing and reopening empties the table, so only this input's records are in it.
    if (table.Active())
        table.Close();
    table.Open();
    bool finite = true;
    // A trailing piece shorter than 17 bytes is ignored. A value whose flag bit is clear stays
    // null in the posted record.
    for (; records.size() >= kRecordSize; records = records.subspan(kRecordSize)) {
        table.Append();
        const double x = Double(records.subspan(1));
        const double y = Double(records.subspan(9));
        if ((records[0] & 1) != 0) {
            height.SetAsFloat(x);
            finite = finite && std::isfinite(x);
        }
        if ((records[0] & 2) != 0) {
            quantity.SetAsFloat(y);
            finite = finite && std::isfinite(y);
        }
        table.Post();
    }
    return finite;
}

void TChartUnderFuzz::Drag(TDBChart& chart, std::span<const std::uint8_t> drag) {
    const QPoint press(Signed16(drag), Signed16(drag.subspan(2)));
    const QPoint release(Signed16(drag.subspan(4)), Signed16(drag.subspan(6)));
    SendMouse(chart, QEvent::MouseButtonPress, press, Qt::LeftButton);
    SendMouse(chart, QEvent::MouseMove, release, Qt::LeftButton);
    // Painting while the button is held draws the rubber band; this happens only if the press
    // started a drag.
    if (chart.Dragging())
        chart.grab(); // the rubber band over the picture
    // No button is held any more after the release.
    SendMouse(chart, QEvent::MouseButtonRelease, release, Qt::NoButton);
}

void TChartUnderFuzz::PaintAndCheckLabels(TDBChart& chart, bool finiteValues) {
    // Grabbing runs the chart's paint even with non-finite values, so those still meet the
    // sanitizers; only the label checks are skipped.
    chart.grab();
    if (!finiteValues)
        return;
    const ChartLayout layout = chart.Layout();
    CheckAxis(layout.Bottom);
    CheckAxis(layout.Left);
}
