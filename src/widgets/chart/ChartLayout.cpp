#include "ChartLayout.h"

#include "AxisLabels.h"

#include <algorithm>

namespace {

int TitleBand(const QString& title, const QFontMetrics& metrics) {
    return title.isEmpty() ? 0 : metrics.height() + ChartLayout::kTextGap;
}

// An axis shorter than one label gets the first label only: the step for no
// room (1e-12) would pile up to kMaxLabels texts on one spot, none readable.
AxisLayout LabelledAxis(AxisScale scale, double increment, int labelSize, const QLocale& locale) {
    const double step = LabelStep(scale.Range(), increment, scale.Length(), labelSize);
    const bool noRoom = LabelRoom(scale.Length(), labelSize) < 1.0;
    AxisLayout axis{scale, LabelValues(scale.Range(), step, noRoom ? 1 : kMaxLabels), {}};
    for (const double value : axis.Values)
        axis.Texts << FormatLabel(value, locale);
    return axis;
}

int WidestText(const QStringList& texts, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

} // namespace

ChartLayout ChartLayout::Compute(QSize size, const QFontMetrics& metrics, const TChartAxis& bottom,
                                 AxisRange bottomRange, const TChartAxis& left, AxisRange leftRange,
                                 const QLocale& locale) {
    const int marginX = size.width() * kMarginPercentX / 100;
    const int marginY = size.height() * kMarginPercentY / 100;
    const int lineHeight = metrics.height();
    const int bottomBand = kTickStrip + kTextGap + lineHeight + TitleBand(bottom.Title, metrics);

    const int top = marginY;
    const int right = size.width() - 1 - marginX;
    const int lowest = std::max(top, size.height() - 1 - marginY - bottomBand);
    const AxisLayout leftAxis =
        LabelledAxis(AxisScale(leftRange, lowest, top), left.Increment, lineHeight, locale);

    // Labels of values near 1e308, written out in full, are wider than any
    // screen: the band they get is limited to half the width within the
    // margins, the rest of them cut at the chart's edge, so the plotting area
    // keeps the other half.
    const int leftBand = std::min(TitleBand(left.Title, metrics) +
                                      WidestText(leftAxis.Texts, metrics) + kTextGap + kTickStrip,
                                  (right - marginX) / 2);
    const int leftmost = std::min(right, marginX + leftBand);
    const int endLabelWidth =
        std::max(metrics.horizontalAdvance(FormatLabel(bottomRange.Minimum, locale)),
                 metrics.horizontalAdvance(FormatLabel(bottomRange.Maximum, locale)));
    const AxisLayout bottomAxis = LabelledAxis(AxisScale(bottomRange, leftmost, right),
                                               bottom.Increment, endLabelWidth, locale);

    const QRect inside(QPoint(marginX, marginY), QPoint(right, size.height() - 1 - marginY));
    return {inside, QRect(QPoint(leftmost, top), QPoint(right, lowest)), bottomAxis, leftAxis};
}
