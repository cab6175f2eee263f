/*
 * Keeps a line series' points in ascending X in one of two ways. Points added by AddXY go to an
 * ordered list or, when below its last X, to a late list that the first read merges in. Shown
 * table records are read through a view of the table's columns, or, when those are out of X order,
 * through a record order and a Y column copied in that order. The ranges grow as points arrive.
 */
#include "TLineSeries.h"

#include "TRecordOrder.h"
#include "TRecordStore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// NaN is skipped, so a series of only NaN values keeps its range empty; the first number makes a
// range of one value.
void WidenRange(std::optional<AxisRange>& range, double value) {
    if (std::isnan(value))
        return;
    if (!range) {
        range = AxisRange{value, value};
        return;
    }
    range->Minimum = std::min(range->Minimum, value);
    range->Maximum = std::max(range->Maximum, value);
}

// A late point's X and its place in the order of arrival.
struct LateKey {
    double x;
    std::size_t arrival;
};

// Ties on X fall back to arrival, so the sort keeps equal X in arrival order; keys (2,0), (1,1),
// (2,2) sort to (1,1), (2,0), (2,2).
bool KeyBefore(const LateKey& a, const LateKey& b) noexcept {
    if (PointChunks::XBefore(a.x, b.x))
        return true;
    return !PointChunks::XBefore(b.x, a.x) && a.arrival < b.arrival;
}

// The late points in ascending X, equal X in order of arrival.
std::vector<LateKey> SortedKeys(const PointChunks& late) {
    std::vector<LateKey> keys(late.Size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {late.X(i), i};
    if (!std::is_sorted(keys.begin(), keys.end(), KeyBefore))
        std::sort(keys.begin(), keys.end(), KeyBefore);
    return keys;
}

// Points read from a file sorted downwards arrive with every X below the one
// before: read backwards they are in order, without a sort.
bool StrictlyFalling(const PointChunks& late) {
    // Equal neighbours make it false, since read backwards they would come out against arrival
    // order; an empty or one-point list counts as falling.
    for (std::size_t i = 1; i < late.Size(); ++i)
        if (!PointChunks::XBefore(late.X(i), late.X(i - 1)))
            return false;
    return true;
}

void CopyPoint(const PointChunks& from, std::size_t i, PointChunks& to) {
    to.PushBack(from.X(i), from.Y(i), from.HasColor(i));
}

} // namespace

void TLineSeries::Clear() noexcept {
    sorted_.Clear();
    late_.Clear();
    records_.reset();
    recordsShown_ = 0;
    recordsInRanges_ = 0;
    view_.Clear();
    order_.reset();
    orderedY_.Clear();
    xRange_.reset();
    yRange_.reset();
}

void TLineSeries::AddXY(double x, double y, bool hasColor) {
    if (records_)
        throw std::logic_error("a series that shows stored records cannot be added to");
    // Every late point came before the largest X at its arrival, so it has a
    // smaller X than any point appended after it: no tie between the two lists.
    if (sorted_.Empty() || !PointChunks::XBefore(x, sorted_.X(sorted_.Size() - 1)))
        sorted_.PushBack(x, y, hasColor);
    else
        late_.PushBack(x, y, hasColor);
    Widen(x, y);
}

void TLineSeries::Widen(double x, double y) const noexcept {
    WidenRange(xRange_, x);
    WidenRange(yRange_, y);
}

void TLineSeries::ShowOtherRecords(const std::shared_ptr<const TRecordStore>& records, int xField,
                                   int yField, std::size_t count) {
    // Clear drops own points, any built order and the ranges, and resets recordsInRanges_, so the
    // ranges restart from record 0.
    Clear();
    records_ = records;
    xField_ = xField;
    yField_ = yField;
    recordsShown_ = count;
}

void TLineSeries::WidenToRecordsShown() const noexcept {
    if (!records_)
        return;
    const GrowingColumn<double>& xs = records_->Values(xField_);
    const GrowingColumn<double>& ys = records_->Values(yField_);
    // recordsInRanges_ remembers how far the ranges got, so each call widens only by the records
    // shown since; 100 then 150 shown widens 50 more.
    for (; recordsInRanges_ < recordsShown_; ++recordsInRanges_)
        Widen(xs[recordsInRanges_], ys[recordsInRanges_]);
}

std::size_t TLineSeries::Count() const {
    return records_ ? recordsShown_ : sorted_.Size() + late_.Size();
}

double TLineSeries::XValue(std::size_t index) const {
    return Points().X(index);
}

double TLineSeries::YValue(std::size_t index) const {
    return Points().Y(index);
}

bool TLineSeries::HasColor(std::size_t index) const {
    return Points().HasColor(index);
}

// Every value read goes through here, so indexes count X-ordered points, and a read may first
// rebuild the view or merge the late points.
const PointChunks& TLineSeries::Points() const {
    if (records_) {
        ViewRecords();
        return view_;
    }
    MergeLatePoints();
    return sorted_;
}

void TLineSeries::ViewRecords() const {
    const TRecordStore& records = *records_;
    // Columns already in X order for the shown count are viewed without a copy; a point has no
    // colour where bit yField_ of its null marks is set.
    if (records.InOrder(xField_, recordsShown_)) {
        view_ = PointChunks(records.Values(xField_), records.Values(yField_), records.Nulls(),
                            yField_, recordsShown_);
        return;
    }
    // The order and its copied Y column are kept while the shown count stays the same and rebuilt
    // when it changes.
    if (!order_ || order_->Count() != recordsShown_) {
        order_.reset();
        orderedY_.Clear();
        std::shared_ptr<const TRecordOrder> order = records.Order(xField_, recordsShown_);
        const GrowingColumn<double>& ys = records.Values(yField_);
        orderedY_.AppendEach(recordsShown_, [&](std::size_t i) { return ys[order->Record(i)]; });
        order_ = std::move(order);
    }
    view_ = PointChunks(order_->Values(), orderedY_, order_->Nulls(), yField_, recordsShown_);
}

void TLineSeries::MergeLatePoints() const {
    if (late_.Empty())
        return;
    PointChunks merged;
    std::size_t next = 0;
    // On equal X the point already in order came first, so it stays first.
    const auto mergeLate = [&](std::size_t arrival) {
        const double x = late_.X(arrival);
        for (; next < sorted_.Size() && !PointChunks::XBefore(x, sorted_.X(next)); ++next)
            CopyPoint(sorted_, next, merged);
        CopyPoint(late_, arrival, merged);
    };
    // A strictly falling list read backwards is ascending, which saves building and sorting keys.
    if (StrictlyFalling(late_)) {
        for (std::size_t i = late_.Size(); i-- > 0;)
            mergeLate(i);
    } else {
        for (const LateKey& key : SortedKeys(late_))
            mergeLate(key.arrival);
    }
    for (; next < sorted_.Size(); ++next)
        CopyPoint(sorted_, next, merged);
    sorted_ = std::move(merged);
    late_.Clear();
}
