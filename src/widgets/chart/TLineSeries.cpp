#include "TLineSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void Widen(std::optional<AxisRange>& range, double value)
{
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

bool KeyBefore(const LateKey& a, const LateKey& b) noexcept
{
    if (PointChunks::XBefore(a.x, b.x))
        return true;
    return !PointChunks::XBefore(b.x, a.x) && a.arrival < b.arrival;
}

// The late points in ascending X, equal X in order of arrival. Points read
// from a file sorted downwards arrive in exactly reverse order, which is
// recognised without a sort.
std::vector<LateKey> SortedKeys(const PointChunks& late)
{
    std::vector<LateKey> keys(late.Size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {late.X(i), i};
    const auto strictlyFalling = [](const LateKey& a, const LateKey& b) { return !PointChunks::XBefore(b.x, a.x); };
    if (std::adjacent_find(keys.begin(), keys.end(), strictlyFalling) == keys.end())
        std::reverse(keys.begin(), keys.end());
    else if (!std::is_sorted(keys.begin(), keys.end(), KeyBefore))
        std::sort(keys.begin(), keys.end(), KeyBefore);
    return keys;
}

void CopyPoint(const PointChunks& from, std::size_t i, PointChunks& to)
{
    to.PushBack(from.X(i), from.Y(i), from.HasColor(i));
}

} // namespace

void TLineSeries::Clear() noexcept
{
    sorted_.Clear();
    late_.Clear();
    xRange_.reset();
    yRange_.reset();
}

void TLineSeries::AddXY(double x, double y, bool hasColor)
{
    // Every late point came before the largest X at its arrival, so it has a
    // smaller X than any point appended after it: no tie between the two lists.
    if (sorted_.Empty() || !PointChunks::XBefore(x, sorted_.X(sorted_.Size() - 1)))
        sorted_.PushBack(x, y, hasColor);
    else
        late_.PushBack(x, y, hasColor);
    Widen(xRange_, x);
    Widen(yRange_, y);
}

std::size_t TLineSeries::Count() const
{
    return sorted_.Size() + late_.Size();
}

double TLineSeries::XValue(std::size_t index) const
{
    return Points().X(index);
}

double TLineSeries::YValue(std::size_t index) const
{
    return Points().Y(index);
}

bool TLineSeries::HasColor(std::size_t index) const
{
    return Points().HasColor(index);
}

const PointChunks& TLineSeries::Points() const
{
    MergeLatePoints();
    return sorted_;
}

void TLineSeries::MergeLatePoints() const
{
    if (late_.Empty())
        return;
    const std::vector<LateKey> keys = SortedKeys(late_);
    PointChunks merged;
    std::size_t next = 0;
    // On equal X the point already in order came first, so it stays first.
    for (const LateKey& key : keys) {
        for (; next < sorted_.Size() && !PointChunks::XBefore(key.x, sorted_.X(next)); ++next)
            CopyPoint(sorted_, next, merged);
        sorted_.ReleaseBelow(next);
        CopyPoint(late_, key.arrival, merged);
    }
    for (; next < sorted_.Size(); ++next)
        CopyPoint(sorted_, next, merged);
    sorted_ = std::move(merged);
    late_.Clear();
}
