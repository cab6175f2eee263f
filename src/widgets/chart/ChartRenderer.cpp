/*
 * Draws a chart into an image in layers: the background fill, then a QPainter for the dotted grid,
 * the frame and axis lines, the ticks, the labels and the titles, then each series' polylines cut
 * to the plotting area. Every series is reduced to pixel resolution before painting begins. Its
 * markers are written straight into the image's pixels after the painter has ended. Each drawing
 * step turns the layout's label values into pixels again through the axis scale.
 */
#include "ChartRenderer.h"

#include "CurveReduction.h"
#include "MarkerRaster.h"
#include "TLineSeries.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);

// One pixel per label value, in the order of Values, so index i matches Texts[i] in DrawLabels.
std::vector<int> LabelPixels(const AxisLayout& axis) {
    std::vector<int> pixels;
    for (const double value : axis.Values)
        pixels.push_back(axis.Scale.ToPixel(value));
    return pixels;
}

// The pixels of the minor ticks: evenly between each two neighbouring labels.
std::vector<int> MinorTickPixels(const AxisLayout& axis) {
    std::vector<int> pixels;
    constexpr int parts = ChartLayout::kMinorTicks + 1;
    // Values run from the top down, so Values[i - 1] is the upper label; with labels 10 and 0 and
    // kMinorTicks of 3, parts is 4 and the ticks go at 2.5, 5 and 7.5; fewer than two labels give
    // no minor ticks.
    for (std::size_t i = 1; i < axis.Values.size(); ++i)
        for (int k = 1; k < parts; ++k) {
            const double upper = axis.Values[i - 1];
            const double lower = axis.Values[i];
            pixels.push_back(axis.Scale.ToPixel(lower + (upper - lower) * k / parts));
        }
    return pixels;
}

void DrawGrid(QPainter& painter, const ChartLayout& layout) {
    // Width 0 makes a one-pixel cosmetic pen, and the 1,1 pattern alternates a dot and a gap.
    QPen dotted(kGrey, 0);
    dotted.setDashPattern({1.0, 1.0});
    painter.setPen(dotted);
    const QRect& plot = layout.Plot;
    for (const int x : LabelPixels(layout.Bottom))
        painter.drawLine(x, plot.top(), x, plot.bottom());
    for (const int y : LabelPixels(layout.Left))
        painter.drawLine(plot.left(), y, plot.right(), y);
}

void DrawFrameAndAxisLines(QPainter& painter, const QRect& plot) {
    // One-pixel frame on all four edges of the plotting area.
    painter.fillRect(QRect(plot.left(), plot.top(), plot.width(), 1), kBlack);
    painter.fillRect(QRect(plot.right(), plot.top(), 1, plot.height()), kBlack);
    painter.fillRect(QRect(plot.left(), plot.bottom(), plot.width(), 1), kBlack);
    painter.fillRect(QRect(plot.left(), plot.top(), 1, plot.height()), kBlack);
    constexpr int line = ChartLayout::kAxisLineWidth;
    // The axis lines lie just outside the frame, kAxisLineWidth thick; each is extended by that
    // width so the two meet in the lower-left corner.
    painter.fillRect(QRect(plot.left() - line, plot.bottom() + 1, plot.width() + line, line),
                     kBlack);
    painter.fillRect(QRect(plot.left() - line, plot.top(), line, plot.height() + line), kBlack);
}

void DrawTicks(QPainter& painter, const ChartLayout& layout) {
    const QRect& plot = layout.Plot;
    // Ticks start right after the axis line and point away from the plotting area, the minor ones
    // shorter.
    const int below = plot.bottom() + 1 + ChartLayout::kAxisLineWidth;
    const int beside = plot.left() - ChartLayout::kAxisLineWidth;
    for (const int x : LabelPixels(layout.Bottom))
        painter.fillRect(QRect(x, below, 1, ChartLayout::kTickLength), kGrey);
    for (const int x : MinorTickPixels(layout.Bottom))
        painter.fillRect(QRect(x, below, 1, ChartLayout::kMinorTickLength), kGrey);
    for (const int y : LabelPixels(layout.Left))
        painter.fillRect(QRect(beside - ChartLayout::kTickLength, y, ChartLayout::kTickLength, 1),
                         kGrey);
    for (const int y : MinorTickPixels(layout.Left))
        painter.fillRect(
            QRect(beside - ChartLayout::kMinorTickLength, y, ChartLayout::kMinorTickLength, 1),
            kGrey);
}

// The labels' text rows start below the ticks; the bottom title follows them.
int BottomLabelsTop(const QRect& plot) {
    // Shared by DrawLabels and DrawTitles, so the title row sits one text line plus kTextGap below
    // the labels, as the bottom band in ChartLayout::Compute reserves.
    return plot.bottom() + 1 + ChartLayout::kTickStrip + ChartLayout::kTextGap;
}

void DrawLabels(QPainter& painter, const ChartLayout& layout, const QFontMetrics& metrics) {
    painter.setPen(kBlack);
    // drawText takes a baseline, so the ascent is added to the top of the text row.
    const int baseline = BottomLabelsTop(layout.Plot) + metrics.ascent();
    const std::vector<int> xs = LabelPixels(layout.Bottom);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const QString& text = layout.Bottom.Texts[static_cast<qsizetype>(i)];
        // Each bottom label is centred on its tick.
        painter.drawText(xs[i] - metrics.horizontalAdvance(text) / 2, baseline, text);
    }
    const int rightEdge = layout.Plot.left() - ChartLayout::kTickStrip - ChartLayout::kTextGap;
    const std::vector<int> ys = LabelPixels(layout.Left);
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const QString& text = layout.Left.Texts[static_cast<qsizetype>(i)];
        // Left labels end kTextGap before the tick strip, and y - height / 2 + ascent centres the
        // text line on the tick's row.
        painter.drawText(rightEdge - metrics.horizontalAdvance(text),
                         ys[i] - metrics.height() / 2 + metrics.ascent(), text);
    }
}

void DrawTitles(QPainter& painter, const ChartLayout& layout, const ChartLook& look,
                const QFontMetrics& metrics) {
    painter.setPen(kBlack);
    const QRect& plot = layout.Plot;
    const int bottomBaseline =
        BottomLabelsTop(plot) + metrics.height() + ChartLayout::kTextGap + metrics.ascent();
    painter.drawText(plot.center().x() - metrics.horizontalAdvance(look.BottomTitle) / 2,
                     bottomBaseline, look.BottomTitle);

    painter.save();
    // The baseline sits one ascent right of the inside's left edge; after the -90 degree turn the
    // glyphs grow leftwards and just reach that edge, and -width / 2 centres the title on the
    // plot's middle.
    painter.translate(layout.Inside.left() + metrics.ascent(), plot.center().y());
    painter.rotate(-90.0);
    painter.drawText(-metrics.horizontalAdvance(look.LeftTitle) / 2, 0, look.LeftTitle);
    // Restoring drops the turn so the series are drawn untransformed.
    painter.restore();
}

} // namespace

void RenderChart(QImage& frame, const ChartLayout& layout, const ChartLook& look,
                 const std::vector<const TLineSeries*>& series) {
    frame.fill(look.Background);
    // Reduced before the painter starts; curves[i] belongs to series[i].
    std::vector<ReducedCurve> curves;
    for (const TLineSeries* one : series)
        curves.push_back(
            ReduceCurve(one->Points(), layout.Bottom.Scale, layout.Left.Scale, layout.Plot));

    QPainter painter(&frame);
    painter.setFont(look.Font);
    const QFontMetrics metrics(look.Font);
    DrawGrid(painter, layout);
    DrawFrameAndAxisLines(painter, layout.Plot);
    DrawTicks(painter, layout);
    DrawLabels(painter, layout, metrics);
    DrawTitles(painter, layout, look, metrics);

    // Set only after the axes are done, since their parts lie outside the plotting area.
    painter.setClipRect(layout.Plot);
    for (std::size_t i = 0; i < series.size(); ++i) {
        painter.setPen(QPen(series[i]->SeriesColor, 0));
        for (const QPolygon& piece : curves[i].Lines)
            painter.drawPolyline(piece);
    }
    // Ended first so all painting is in the image before the markers write its pixels directly;
    // markers thus cover every series' lines.
    painter.end();

    for (std::size_t i = 0; i < series.size(); ++i)
        PaintMarkers(frame, layout.Plot, curves[i].Markers, series[i]->PointerStyle,
                     series[i]->SeriesColor);
}
