#pragma once

#include "ResultsTable.h"
#include "TDBChart.h"
#include "TLineSeries.h"
#include "TMemTable.h"
#include "TPointerStyle.h"

#include <QColor>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The results table with the table operations a line of a sweep file makes.
struct ChartTestTable : ResultsTable {
    // A line that fails after its numbers: appended and written, never posted.
    void WriteLine(const std::vector<double>& numbers) {
        mtData.Append();
        for (std::size_t i = 0; i < numbers.size(); ++i)
            mtData.Fields(static_cast<int>(i)).SetAsFloat(numbers[i]);
    }

    // A line read in full: its numbers go into the first fields and the record is posted.
    void PostLine(const std::vector<double>& numbers) {
        WriteLine(numbers);
        mtData.Post();
    }
};

// A chart with one series bound to the table the way the main window binds
// its charts; Loaded() is left to the test.
inline std::unique_ptr<TDBChart> BoundChart(TMemTable& table, const std::string& yField,
                                            double increment = 0.0,
                                            QColor color = QColor(255, 0, 0),
                                            TPointerStyle style = TPointerStyle::psRectangle) {
    auto chart = std::make_unique<TDBChart>();
    chart->setLeftAxisIncrement(increment);
    chart->setBottomAxisTitle(QStringLiteral("Параметр, который изменялся в Tarvelo"));
    chart->setLeftAxisTitle(QString::fromStdString(yField));
    auto series = std::make_unique<TLineSeries>();
    series->SeriesColor = color;
    series->PointerStyle = style;
    series->Title = yField;
    series->DataSource = &table;
    series->XValueSource = "height";
    series->YValueSource = yField;
    chart->AddSeries(std::move(series));
    return chart;
}
