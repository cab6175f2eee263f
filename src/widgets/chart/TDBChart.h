#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class TLineSeries;

// A chart bound to the results table: draws its line series against a bottom
// and a left axis and zooms or unzooms on a left-button drag.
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
};
