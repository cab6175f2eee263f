#pragma once

#include "FullReread.h"
#include "TDataSource.h"

#include <QString>

#include <array>
#include <cstddef>

class TFloatField;
class TLineSeries;
class TMemTable;

// Follows the table from behind the charts. Attached after them, it hears of
// every change after each chart has dealt with it, and compares what the six
// series hold with a full re-read of the table at these moments:
// - each return to browse state (the open, every post, the cancel of a close):
//   every point, bit for bit;
// - insert state, each field written into the new record and the
//   update-record request that comes with the record complete but not yet
//   stored: the number of points, which must stay that of the stored records;
// - the closed state: no points at all.
// The first mismatch is kept with the moment at which it showed.
class RereadCheck : public TDataSource {
public:
    RereadCheck(TMemTable& table, const std::array<const TLineSeries*, 6>& series);
    ~RereadCheck() override;

    // Compares every point now; `moment` names the occasion in a mismatch.
    void CompareAll(const QString& moment);

    const QString& FirstMismatch() const noexcept { return firstMismatch_; }
    std::size_t FullComparisons() const noexcept { return fullComparisons_; }
    std::size_t Posts() const noexcept { return posts_; }
    std::size_t Closes() const noexcept { return closes_; }

private:
    void StateChanged();
    void FieldWritten(TFloatField* field);
    void CompareCounts(const QString& moment, std::size_t expected);
    void Mismatch(const QString& moment, std::size_t chart, const QString& difference);

    TMemTable& table_;
    std::array<const TLineSeries*, 6> series_;
    std::size_t storedBefore_ = 0;
    std::size_t fullComparisons_ = 0;
    std::size_t posts_ = 0;
    std::size_t closes_ = 0;
    QString firstMismatch_;
};
