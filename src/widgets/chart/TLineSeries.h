#pragma once

#include "AxisRange.h"
#include "PointChunks.h"
#include "TPointerStyle.h"

#include <QColor>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class TMemTable;
class TRecordOrder;
class TRecordStore;

// A line series of a chart: its look, the table fields it is bound to, and its
// points kept in ascending order of X (equal X in the order they were added).
// The result is exactly the order that inserting each point after the last
// point whose X is less than or equal to its own would give.
//
// The points come from one of two places. Added one by one (AddXY), a point
// whose X is not below the largest X so far is appended, and any other waits
// in a list of late points, sorted and merged in the first time the points are
// read. Shown from the table's stored records (ShowRecords), the series copies
// nothing: each record is a point, X and Y read from the table's columns, in
// the table's order of the X field, which it shares with every other series
// of that table and X; only a series whose records are out of order keeps its
// own copy of Y, in that order, made the first time its points are read.
class TLineSeries {
public:
    TLineSeries() = default;
    TLineSeries(const TLineSeries&) = delete;
    TLineSeries& operator=(const TLineSeries&) = delete;

    // --- settings ---
    QColor SeriesColor;
    TPointerStyle PointerStyle = TPointerStyle::psRectangle;
    std::string Title;
    TMemTable* DataSource = nullptr;
    std::string XValueSource; // field name of X
    std::string YValueSource; // field name of Y

    // --- points ---
    void Clear() noexcept;
    // hasColor false: a point without colour, drawn as a gap but counted in the ranges.
    // Not on a series that shows stored records (std::logic_error).
    void AddXY(double x, double y, bool hasColor);
    // The points are the first `count` records of `records`: X their field
    // `xField`, Y their field `yField` (0.0 when null, and then without colour).
    // Shown on from the same records, only the records beyond those shown
    // before are looked at; points added by AddXY are dropped.
    void ShowRecords(const std::shared_ptr<const TRecordStore>& records, int xField, int yField,
                     std::size_t count) {
        // A load shows one more record after every post.
        if (records == records_ && xField == xField_ && yField == yField_ && count >= recordsShown_)
            recordsShown_ = count;
        else
            ShowOtherRecords(records, xField, yField, count);
    }

    // --- points, by ascending X ---
    std::size_t Count() const;
    double XValue(std::size_t index) const;
    double YValue(std::size_t index) const;
    bool HasColor(std::size_t index) const; // false: a point without colour, drawn as a gap
    // All points in order, for drawing.
    const PointChunks& Points() const;

    // The smallest and largest X and Y of all points, those without colour
    // included; nothing for a series without points. NaN values are left out.
    std::optional<AxisRange> XRange() const noexcept {
        WidenToRecordsShown();
        return xRange_;
    }
    std::optional<AxisRange> YRange() const noexcept {
        WidenToRecordsShown();
        return yRange_;
    }

private:
    void MergeLatePoints() const;
    void ShowOtherRecords(const std::shared_ptr<const TRecordStore>& records, int xField,
                          int yField, std::size_t count);
    void ViewRecords() const;
    void Widen(double x, double y) const noexcept;
    // The ranges take in the records shown since they were last asked for:
    // once per paint, not once per record and series while a file loads.
    void WidenToRecordsShown() const noexcept;

    // Lazily merged: reading the points in order is logically const.
    mutable PointChunks sorted_; // ascending X; its last point has the largest X so far
    mutable PointChunks late_;   // points below that X, in the order they arrived

    // The stored records shown, if any.
    std::shared_ptr<const TRecordStore> records_;
    int xField_ = -1;
    int yField_ = -1;
    std::size_t recordsShown_ = 0;
    mutable std::size_t recordsInRanges_ = 0; // the records shown that the ranges take in
    // Made when the points are read: what Points() gives, the order of the
    // records when they are not in order by themselves, and Y in that order.
    mutable PointChunks view_;
    mutable std::shared_ptr<const TRecordOrder> order_;
    mutable GrowingColumn<double> orderedY_;

    mutable std::optional<AxisRange> xRange_;
    mutable std::optional<AxisRange> yRange_;
};
