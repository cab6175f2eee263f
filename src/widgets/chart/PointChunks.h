#pragma once

#include "GrowingColumn.h"
#include "TRecordOrder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A list of chart points (X, Y and whether the point has a colour) in growing
// columns that never move what they hold. The list either holds its own
// points, added one by one, or shows points that live in columns held
// elsewhere (the results table's), without copying them: then the first
// Size() values of those columns are its points, and whoever made it keeps
// the columns alive and unchanged in that range for as long as it is used.
class PointChunks {
public:
    using TGapMarks = GrowingColumn<std::uint16_t>;

    PointChunks() = default; // holds its own points; none yet
    // Shows `count` points: X and Y from the columns, and a point has no
    // colour where bit `gapBit` of its mark is set.
    PointChunks(const GrowingColumn<double>& xs, const GrowingColumn<double>& ys,
                const TGapMarks& gaps, int gapBit, std::size_t count) noexcept
        : xs_(&xs), ys_(&ys), gaps_(&gaps), gapBit_(gapBit), size_(count) {}
    PointChunks(PointChunks&&) noexcept = default;
    PointChunks& operator=(PointChunks&&) noexcept = default;
    PointChunks(const PointChunks&) = delete;
    PointChunks& operator=(const PointChunks&) = delete;

    std::size_t Size() const noexcept { return size_; }
    bool Empty() const noexcept { return size_ == 0; }
    // Adds a point to a list that holds its own points (std::logic_error on
    // one that shows points held elsewhere).
    void PushBack(double x, double y, bool hasColor);
    // Empties the list and gives its memory back; it then holds its own points.
    void Clear() noexcept;

    double X(std::size_t i) const noexcept { return (*xs_)[i]; }
    double Y(std::size_t i) const noexcept { return (*ys_)[i]; }
    bool HasColor(std::size_t i) const noexcept { return (((*gaps_)[i] >> gapBit_) & 1u) == 0; }

    // The order of X values: NaN (which no reader stores) before every number.
    static bool XBefore(double a, double b) noexcept { return TRecordOrder::Before(a, b); }
    // In a list sorted by XBefore: the first index whose X is not before x,
    // and the first index whose X is after x.
    std::size_t LowerBoundX(double x) const noexcept;
    std::size_t UpperBoundX(double x) const noexcept;

private:
    struct OwnPoints {
        GrowingColumn<double> xs;
        GrowingColumn<double> ys;
        TGapMarks gaps; // bit 0: the point has no colour
    };

    std::unique_ptr<OwnPoints> own_;
    const GrowingColumn<double>* xs_ = nullptr;
    const GrowingColumn<double>* ys_ = nullptr;
    const TGapMarks* gaps_ = nullptr;
    int gapBit_ = 0;
    std::size_t size_ = 0;
};
