#include "TDBChart.h"

#include "CallHandler.h"
#include "ChartRenderer.h"
#include "TDBChartDataSource.h"
#include "TFloatField.h"
#include "TGlassCursor.h"
#include "TLineSeries.h"
#include "TMemTable.h"
#include "TRecordStore.h"
#include "ZoomGesture.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

// Labels and titles are 8-point Arial (Liberation Sans has its metrics) at
// 96 dpi: 11 pixels, whatever the screen's resolution.
constexpr int kFontPixels = 11;

struct BoundFields {
    TFloatField* x;
    TFloatField* y;
};

} // namespace

TDBChart::TDBChart(QWidget* parent) : QWidget(parent), font_(QStringLiteral("Liberation Sans")) {
    font_.setPixelSize(kFontPixels);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TDBChart::~TDBChart() = default;

QString TDBChart::leftAxisTitle() const {
    return leftAxis_.Title;
}

void TDBChart::setLeftAxisTitle(const QString& title) {
    leftAxis_.Title = title;
    RequestRepaint();
}

QString TDBChart::bottomAxisTitle() const {
    return bottomAxis_.Title;
}

void TDBChart::setBottomAxisTitle(const QString& title) {
    bottomAxis_.Title = title;
    RequestRepaint();
}

double TDBChart::leftAxisIncrement() const {
    return leftAxis_.Increment;
}

void TDBChart::setLeftAxisIncrement(double increment) {
    leftAxis_.Increment = increment;
    RequestRepaint();
}

TLineSeries* TDBChart::AddSeries(std::unique_ptr<TLineSeries> series) {
    series_.push_back(SeriesSlot{std::move(series)});
    RequestRepaint();
    return series_.back().series.get();
}

void TDBChart::Loaded() {
    for (SeriesSlot& slot : series_) {
        EmptySlot(slot);
        if (TMemTable* table = slot.series->DataSource) {
            DataSourceFor(*table);
            RefreshDataSet(*table, slot.series.get());
        }
    }
}

const TDBChartDataSource* TDBChart::ChartDataSource(const TMemTable& table) const {
    for (const auto& source : dataSources_)
        if (source->DataSet() == &table)
            return source.get();
    return nullptr;
}

// --- binding ---

TDBChartDataSource& TDBChart::DataSourceFor(TMemTable& table) {
    for (const auto& source : dataSources_)
        if (source->DataSet() == &table)
            return *source;
    auto source = std::make_unique<TDBChartDataSource>(table);
    source->OnStateChange = [this](TDataSource& sender) {
        DataSourceStateChange(static_cast<TDBChartDataSource&>(sender));
    };
    source->OnUpdateData = [this](TDataSource& sender) {
        DataSourceUpdateData(static_cast<TDBChartDataSource&>(sender));
    };
    source->SetDataSet(&table);
    dataSources_.push_back(std::move(source));
    return *dataSources_.back();
}

void TDBChart::DataSourceStateChange(TDBChartDataSource& source) {
    TMemTable& table = *source.DataSet();
    switch (source.State()) {
    case TDataSetState::dsInactive:
        source.WasActive = false;
        EmptySeriesOf(table);
        break;
    case TDataSetState::dsBrowse:
        if (!source.WasActive) {
            RefreshDataSet(table, nullptr);
            source.WasActive = true;
        }
        break;
    case TDataSetState::dsInsert:
        break;
    }
}

// Out of line: a load tells the observer of two changes of state per record,
// and neither is a close.
void TDBChart::EmptySeriesOf(const TMemTable& table) {
    for (SeriesSlot& slot : series_)
        if (slot.series->DataSource == &table)
            EmptySlot(slot);
    RequestRepaint();
}

void TDBChart::DataSourceUpdateData(TDBChartDataSource& source) {
    if (source.State() == TDataSetState::dsBrowse)
        RefreshDataSet(*source.DataSet(), nullptr);
    else
        source.WasActive = false;
}

void TDBChart::RefreshDataSet(TMemTable& table, const TLineSeries* only) {
    if (refreshing_ || !table.Active())
        return;
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });
    if (only == nullptr && ShowNewRecords(table)) {
        RequestRepaint();
        return;
    }
    const std::vector<SeriesSlot*>& targets = SeriesToRead(table, only);
    if (targets.empty())
        return;
    TGlassCursor::Show();
    const std::size_t records = table.RecordCount();
    const auto stillValid = [&](const SeriesSlot* slot) {
        return slot->openCount == table.OpenCount() && slot->recordsRead <= records;
    };
    if (std::ranges::all_of(targets, stillValid))
        ReadNewRecords(table, targets);
    else
        ReadAllRecords(table, targets);
    RequestRepaint();
}

// The re-read after a post of a load, in one pass over the series and with
// no list of them made: each series to read shows the records that came after
// those it holds. False as soon as a series needs more than that (its fields
// not yet found, or records gone), and false when there is no series to read:
// the full re-read then does what is left, and the records shown here are
// either shown again, which changes nothing, or emptied first.
bool TDBChart::ShowNewRecords(const TMemTable& table) {
    const std::size_t records = table.RecordCount();
    const std::shared_ptr<const TRecordStore>& stored = table.StoredRecords();
    bool any = false;
    for (SeriesSlot& slot : series_) {
        if (slot.series->DataSource != &table || slot.series->YValueSource.empty())
            continue;
        if (slot.openCount != table.OpenCount() || slot.recordsRead > records || slot.xField < 0 ||
            slot.yField < 0)
            return false;
        if (!any)
            TGlassCursor::Show();
        any = true;
        slot.series->ShowRecords(stored, slot.xField, slot.yField, records);
        slot.recordsRead = records;
    }
    return any;
}

// Kept in a member that is reused; the refreshing flag keeps the list from
// being needed twice at a time.
const std::vector<TDBChart::SeriesSlot*>& TDBChart::SeriesToRead(const TMemTable& table,
                                                                 const TLineSeries* only) {
    std::vector<SeriesSlot*>& targets = reading_;
    targets.clear();
    for (SeriesSlot& slot : series_) {
        const bool wanted = only != nullptr ? slot.series.get() == only
                                            : slot.series->DataSource == &table &&
                                                  !slot.series->YValueSource.empty();
        if (wanted)
            targets.push_back(&slot);
    }
    return targets;
}

// The records before recordsRead are unchanged since they were read: the
// stored records of an open table are only ever added to, and a close empties
// the series. So the points of the new records are all that is missing; the
// series shows them straight from the table's columns.
void TDBChart::ReadNewRecords(TMemTable& table, const std::vector<SeriesSlot*>& targets) {
    for (SeriesSlot* slot : targets) {
        if (slot->xField < 0 || slot->yField < 0) {
            slot->xField = table.FieldByName(slot->series->XValueSource).Index();
            slot->yField = table.FieldByName(slot->series->YValueSource).Index();
            slot->openCount = table.OpenCount();
        }
    }
    const std::size_t records = table.RecordCount();
    const std::shared_ptr<const TRecordStore>& stored = table.StoredRecords();
    for (SeriesSlot* slot : targets) {
        slot->series->ShowRecords(stored, slot->xField, slot->yField, records);
        slot->recordsRead = records;
    }
}

// The pass over the whole table, for when the series hold more than the table
// now has: with the table's notifications suspended and its position kept,
// both given back whatever happens.
void TDBChart::ReadAllRecords(TMemTable& table, const std::vector<SeriesSlot*>& targets) {
    for (SeriesSlot* slot : targets)
        EmptySlot(*slot);
    table.DisableControls();
    const TMemTable::TBookmark position = table.GetBookmark();
    const auto giveBack = [&] {
        table.GotoBookmark(position);
        table.EnableControls();
    };
    try {
        TraverseTable(table, targets);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

// Each record visited becomes a point of every target: the series show the
// stored records visited so far, which a failure part way leaves them holding.
void TDBChart::TraverseTable(TMemTable& table, const std::vector<SeriesSlot*>& targets) {
    std::vector<BoundFields> fields;
    for (const SeriesSlot* slot : targets)
        fields.push_back({&table.FieldByName(slot->series->XValueSource),
                          &table.FieldByName(slot->series->YValueSource)});
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i]->xField = fields[i].x->Index();
        targets[i]->yField = fields[i].y->Index();
        targets[i]->openCount = table.OpenCount();
    }
    for (table.First(); !table.Eof(); table.Next()) {
        const std::shared_ptr<const TRecordStore>& stored = table.StoredRecords();
        const auto visited = static_cast<std::size_t>(table.GetBookmark()) + 1;
        for (SeriesSlot* slot : targets) {
            slot->series->ShowRecords(stored, slot->xField, slot->yField, visited);
            slot->recordsRead = visited;
        }
    }
}

void TDBChart::EmptySlot(SeriesSlot& slot) noexcept {
    slot.series->Clear();
    slot.recordsRead = 0;
    slot.xField = -1;
    slot.yField = -1;
}

// --- axes and zoom ---

std::optional<AxisRange> TDBChart::DataRange(bool vertical) const {
    std::optional<AxisRange> all;
    for (const SeriesSlot& slot : series_) {
        const std::optional<AxisRange> one =
            vertical ? slot.series->YRange() : slot.series->XRange();
        if (!one)
            continue;
        all = all ? AxisRange{std::min(all->Minimum, one->Minimum),
                              std::max(all->Maximum, one->Maximum)}
                  : *one;
    }
    return all;
}

AxisRange TDBChart::BottomRange() const {
    return bottomAxis_.Shown(DataRange(false));
}

AxisRange TDBChart::LeftRange() const {
    return leftAxis_.Shown(DataRange(true));
}

ChartLayout TDBChart::Layout() const {
    return ChartLayout::Compute(size(), QFontMetrics(font_), bottomAxis_, BottomRange(), leftAxis_,
                                LeftRange());
}

void TDBChart::Zoom(AxisRange bottom, AxisRange left) {
    if (!savedLimits_)
        savedLimits_ = {bottomAxis_.Limits, leftAxis_.Limits};
    bottomAxis_.Limits = {false, bottom.Minimum, bottom.Maximum};
    leftAxis_.Limits = {false, left.Minimum, left.Maximum};
    RequestRepaint();
}

void TDBChart::ZoomRect(QPoint corner1, QPoint corner2) {
    const ChartLayout layout = Layout();
    const ZoomRanges ranges =
        RangesUnderBand(corner1, corner2, layout.Bottom.Scale, layout.Left.Scale);
    Zoom(ranges.Bottom, ranges.Left);
}

void TDBChart::UndoZoom() {
    if (!savedLimits_)
        return;
    bottomAxis_.Limits = (*savedLimits_)[0];
    leftAxis_.Limits = (*savedLimits_)[1];
    savedLimits_.reset();
    RequestRepaint();
}

// --- painting ---

// A load asks for a repaint after every record; one pending request is enough.
void TDBChart::RequestRepaint() {
    frameStale_ = true;
    if (repaintPending_)
        return;
    repaintPending_ = true;
    update();
}

void TDBChart::RenderFrame() {
    if (frame_.size() != size())
        frame_ = QImage(size(), QImage::Format_RGB32);
    std::vector<const TLineSeries*> series;
    for (const SeriesSlot& slot : series_)
        series.push_back(slot.series.get());
    const ChartLook look{font_, palette().color(QPalette::Button), bottomAxis_.Title,
                         leftAxis_.Title};
    RenderChart(frame_, Layout(), look, series);
    frameStale_ = false;
}

// Painting and the mouse run through CallHandler: sorting and drawing a large
// curve need memory, and running out of it is reported like any other error
// instead of leaving through Qt's event dispatch.
void TDBChart::paintEvent(QPaintEvent*) {
    CallHandler([this] { PaintChart(); });
}

void TDBChart::PaintChart() {
    repaintPending_ = false;
    // While the rubber band moves, the picture under it stays as it was.
    if (!dragging_ || frameStale_ || frame_.size() != size())
        RenderFrame();
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
    if (!dragging_)
        return;
    // White combined with the picture by exclusive-or, so the band shows on
    // every colour; it is erased by drawing the picture again, not by a second XOR.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(QRect(dragOrigin_, dragCorner_).normalized().adjusted(0, 0, -1, -1));
}

// --- mouse ---

bool TDBChart::event(QEvent* event) {
    // Someone took the mouse away in the middle of a drag (a message box, for
    // one): the band goes and nothing is zoomed.
    if (event->type() == QEvent::UngrabMouse && dragging_) {
        EndDrag();
        return true;
    }
    return QWidget::event(event);
}

void TDBChart::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || dragging_ ||
        !PressStartsDrag(at, Layout().Plot, ChartLayout::kTickStrip))
        return;
    dragging_ = true;
    dragOrigin_ = at;
    dragCorner_ = at;
    grabMouse();
    update();
}

void TDBChart::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    dragCorner_ = event->position().toPoint();
    update();
}

void TDBChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    EndDrag();
    CallHandler([this, at] { FinishDrag(at); });
}

void TDBChart::FinishDrag(QPoint at) {
    switch (DecideZoom(dragOrigin_, at)) {
    case ZoomAction::Zoom:
        ZoomRect(dragOrigin_, at);
        break;
    case ZoomAction::Unzoom:
        UndoZoom();
        break;
    case ZoomAction::None:
        break;
    }
}

// Hiding drops the mouse grab; a drag cannot go on without it.
void TDBChart::hideEvent(QHideEvent* event) {
    if (dragging_)
        EndDrag();
    QWidget::hideEvent(event);
}

void TDBChart::EndDrag() {
    dragging_ = false;
    releaseMouse();
    update();
}
