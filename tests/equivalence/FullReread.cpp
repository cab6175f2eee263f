/*
 * Computes straight from the table the points each of the six charts should hold, reads the points
 * a series actually holds, and reports where two point lists first differ. Of gives the expected
 * side and Held the observed side, and Difference compares one chart of each bit for bit.
 */
#include "FullReread.h"

#include "TFloatField.h"
#include "TLineSeries.h"
#include "TMemTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace {

// This compares bit patterns, not values: -0.0 and 0.0 count as different, and a NaN equals only a
// NaN with the same bits.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Seventeen significant digits are enough to tell any two distinct doubles apart in the message.
QString Describe(const FullReread::TPoint& point) {
    return QStringLiteral("(%1, %2%3)")
        .arg(point.x, 0, 'g', 17)
        .arg(point.y, 0, 'g', 17)
        .arg(point.hasColor ? QString() : QStringLiteral(", no colour"));
}

} // namespace

FullReread::TCharts FullReread::Of(TMemTable& table) {
    const std::size_t records = table.RecordCount();
    const int height = table.FieldByName("height").Index();
    std::vector<double> heights(records);
    for (std::size_t record = 0; record < records; ++record)
        heights[record] = table.StoredAsFloat(record, height);
    std::vector<std::size_t> order(records);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices keeps tied heights in record order. Since -0.0 < 0.0 is false, the two zeros
    // also tie: records 1 (height 0.0) and 3 (height -0.0) keep the order 1, 3.
    std::ranges::stable_sort(order,
                             [&](std::size_t a, std::size_t b) { return heights[a] < heights[b]; });

    TCharts charts;
    for (std::size_t chart = 0; chart < charts.size(); ++chart) {
        const int y = table.FieldByName(kYFields[chart]).Index();
        for (const std::size_t record : order) {
            const bool hasY = !table.StoredIsNull(record, y);
            charts[chart].push_back(
                {heights[record], hasY ? table.StoredAsFloat(record, y) : 0.0, hasY});
        }
    }
    return charts;
}

FullReread::TPoints FullReread::Held(const TLineSeries& series) {
    TPoints points;
    for (std::size_t i = 0; i < series.Count(); ++i)
        points.push_back({series.XValue(i), series.YValue(i), series.HasColor(i)});
    return points;
}

QString FullReread::Difference(const TPoints& expected, const TPoints& held) {
    if (expected.size() != held.size())
        return QStringLiteral("%1 points instead of %2").arg(held.size()).arg(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TPoint& e = expected[i];
        const TPoint& h = held[i];
        if (!SameBits(e.x, h.x) || !SameBits(e.y, h.y) || e.hasColor != h.hasColor)
            return QStringLiteral("point %1 is %2 instead of %3")
                .arg(i)
                .arg(Describe(h), Describe(e));
    }
    return {};
}
