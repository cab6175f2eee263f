#pragma once

#include "AxisRange.h"
#include "ChartLayout.h"
#include "TChartAxis.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TDBChartDataSource;
class TLineSeries;
class TMemTable;

// A chart bound to the results table: draws its line series against a bottom
// and a left axis and zooms or unzooms on a left-button drag.
//
// The chart follows each table its series are bound to through a hidden
// observer (TDBChartDataSource): it empties its series when the table closes
// and re-reads the table when it opens and after every post. A re-read gives
// exactly the points a pass over the whole table would give, but since the
// records of an open table are only ever appended, it reads just the records
// that came after the ones its series already hold; a full pass over the table
// is made only when the table holds fewer records than that.
class TDBChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString leftAxisTitle READ leftAxisTitle WRITE setLeftAxisTitle)
    Q_PROPERTY(QString bottomAxisTitle READ bottomAxisTitle WRITE setBottomAxisTitle)
    Q_PROPERTY(double leftAxisIncrement READ leftAxisIncrement WRITE setLeftAxisIncrement)

public:
    explicit TDBChart(QWidget* parent = nullptr);
    ~TDBChart() override;

    QString leftAxisTitle() const;
    void setLeftAxisTitle(const QString& title);
    QString bottomAxisTitle() const;
    void setBottomAxisTitle(const QString& title);
    double leftAxisIncrement() const;
    void setLeftAxisIncrement(double increment);

    // Takes ownership of the series and returns it.
    TLineSeries* AddSeries(std::unique_ptr<TLineSeries> series);
    // Called once when the window has been built: each series attaches to its
    // table through this chart's observer and reads what the table holds.
    void Loaded();

    std::size_t SeriesCount() const noexcept { return series_.size(); }
    TLineSeries& Series(std::size_t index) const { return *series_.at(index).series; }
    // The observer of `table`, once a series bound to it has attached.
    const TDBChartDataSource* ChartDataSource(const TMemTable& table) const;

    const TChartAxis& BottomAxis() const noexcept { return bottomAxis_; }
    const TChartAxis& LeftAxis() const noexcept { return leftAxis_; }
    // The ranges the axes show now: the data's, or the zoomed ones.
    AxisRange BottomRange() const;
    AxisRange LeftRange() const;
    // Where everything goes at the widget's present size: the plotting area,
    // the scales that map values to pixels, the labels.
    ChartLayout Layout() const;

    // Fixes both axes to the given ranges (as the drag to the right and down
    // does), saving the automatic state first unless a zoom has saved it.
    void Zoom(AxisRange bottom, AxisRange left);
    // Zooms to the values under the rectangle between two corners, in pixels.
    void ZoomRect(QPoint corner1, QPoint corner2);
    // Gives the axes back the state saved by the first zoom.
    void UndoZoom();
    bool Zoomed() const noexcept { return savedLimits_.has_value(); }
    bool Dragging() const noexcept { return dragging_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PaintChart();
    void FinishDrag(QPoint at);

    struct SeriesSlot {
        std::unique_ptr<TLineSeries> series;
        std::size_t recordsRead = 0; // the table's records [0, recordsRead) are its points
        int xField = -1;             // field positions, found by name at the first read after open
        int yField = -1;
        std::uint64_t openCount = 0; // the table's OpenCount() when those points were read
    };

    TDBChartDataSource& DataSourceFor(TMemTable& table);
    void DataSourceStateChange(TDBChartDataSource& source);
    void DataSourceUpdateData(TDBChartDataSource& source);
    void EmptySeriesOf(const TMemTable& table);
    void RefreshDataSet(TMemTable& table, const TLineSeries* only);
    bool ShowNewRecords(const TMemTable& table);
    const std::vector<SeriesSlot*>& SeriesToRead(const TMemTable& table, const TLineSeries* only);
    void ReadNewRecords(TMemTable& table, const std::vector<SeriesSlot*>& targets);
    void ReadAllRecords(TMemTable& table, const std::vector<SeriesSlot*>& targets);
    void TraverseTable(TMemTable& table, const std::vector<SeriesSlot*>& targets);
    static void EmptySlot(SeriesSlot& slot) noexcept;

    std::optional<AxisRange> DataRange(bool vertical) const;
    void RequestRepaint();
    void RenderFrame();
    void EndDrag();

    TChartAxis bottomAxis_;
    TChartAxis leftAxis_;
    // The axes' state before the first zoom; empty while nothing is saved.
    std::optional<std::array<TChartAxis::TLimits, 2>> savedLimits_;

    std::vector<SeriesSlot> series_;
    // Destroyed before the series: an observer detaches before what it feeds goes.
    std::vector<std::unique_ptr<TDBChartDataSource>> dataSources_;
    bool refreshing_ = false;
    std::vector<SeriesSlot*> reading_; // the series of the re-read under way

    QFont font_;
    QImage frame_;           // the last picture drawn, shown under the rubber band
    bool frameStale_ = true; // the points or the axes changed since frame_ was drawn
    bool repaintPending_ = false;
    bool dragging_ = false;
    QPoint dragOrigin_;
    QPoint dragCorner_;
};
