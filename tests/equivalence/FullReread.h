#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

class TLineSeries;
class TMemTable;

// What the six charts must hold, worked out from the table alone: a pass over
// every stored record, one point per record for each chart, put in order by
// a stable sort on height, with the null rules (a null height reads 0, a null
// Y reads 0 and leaves the point without colour).
class FullReread {
public:
    struct TPoint {
        double x;
        double y;
        bool hasColor;
    };
    using TPoints = std::vector<TPoint>;
    using TCharts = std::array<TPoints, 6>;

    // The Y field of each chart, in page order.
    static constexpr std::array<const char*, 6> kYFields{"SWR", "R", "jX", "Ga", "FB", "Elevation"};

    FullReread() = delete;

    static TCharts Of(TMemTable& table);
    // The points a series holds, in its order.
    static TPoints Held(const TLineSeries& series);
    // Empty when the two are the same bit for bit, else where they first differ.
    static QString Difference(const TPoints& expected, const TPoints& held);
};
