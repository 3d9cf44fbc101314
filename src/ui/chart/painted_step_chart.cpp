/*
 * Draws the monthly traffic chart with QPainter alone, from background to legend. SetData and
 * SetForecast store their input and call Rescale, which picks the value axis scale and asks for a
 * repaint. Every paint and every PlotArea call works the layout out afresh from the widget's size.
 * MonthX and ValueY map months to columns and values to rows, so what is drawn and what callers
 * query agree.
 */
#include "ui/chart/painted_step_chart.h"

#include "ui/chart/chart_colours.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const char kTitle[] = "Traffic-Auswertung";
const char kTrafficSeries[] = "Traffic";
const char kLimitSeries[] = "Limit";
const char kValueAxisTitle[] = "MB";
const char kForecastSeries[] = "Prognose";

// Pixel spacing: kMargin around the widget, kGap between parts, kSwatch the side of a legend
// square.
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kSwatch = 10;

QFont ArialFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    return font;
}

QFont TitleFont()
{
    return ArialFont(12);
}
QFont LegendFont()
{
    return ArialFont(9);
}
QFont LabelFont()
{
    return ArialFont(7);
}
QFont AxisTitleFont()
{
    return ArialFont(8);
}
QFont ForecastLineFont()
{
    return ArialFont(7);
}

// Shared by the forecast outline and its legend sample, so the two match.
QPen ForecastPen(const ChartColours& colours)
{
    QPen pen(colours.forecast);
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    return pen;
}

} // namespace

// forecastLine and note stay empty QRects when there is nothing to show.
struct PaintedStepChart::Layout
{
    QRect title;
    QRect forecastLine; // empty without a line
    QRect plot;
    int valueLabelWidth = 0;
    int monthLabelExtent = 0; // the room below the plot for the upright month names
    QRect note;
    QRect legend;
};

PaintedStepChart::PaintedStepChart(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted here, background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintedStepChart::SetData(const ChartData& data)
{
    m_data = data;
    Rescale();
}

void PaintedStepChart::SetForecast(std::optional<double> total, const QString& line)
{
    // A NaN or infinite total counts as no forecast.
    m_forecastTotal = total && std::isfinite(*total) ? total : std::nullopt;
    m_forecastLine = line;
    Rescale();
}

void PaintedStepChart::Rescale()
{
    // The axis reaches above the forecast as it does above the months and the limit.
    const bool forecast = m_forecastTotal && !m_data.traffic.isEmpty();
    // Example: top 800 and forecast 1000 ask NiceAxisScale for 1100; a forecast with no months
    // asks only for 800.
    m_scale = NiceAxisScale(std::max(double(m_data.top), forecast ? *m_forecastTotal * 1.1 : 0.0));
    update();
}

QString PaintedStepChart::ValueLabel(double value) const
{
    // Whole megabytes as a rule; a scale below one MB would otherwise read 0, 0, 0.
    const int decimals = m_scale.step < 1 ? int(std::ceil(-std::log10(m_scale.step))) : 0;
    // Example: a step of 0.25 gives one decimal, 0.05 gives two (the ceiling of 1.30), and the
    // count is capped at 6; the German locale writes a comma, as in 0,25.
    return QLocale(QLocale::German, QLocale::Germany)
        .toString(value, 'f', std::clamp(decimals, 0, 6));
}

PaintedStepChart::Layout PaintedStepChart::LayOut() const
{
    // Works from the edges in: title and forecast line at the top, legend, note and month labels
    // at the bottom, value labels on the left; the plot gets what remains.
    Layout layout;
    const QRect bounds = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QFontMetrics title(TitleFont());
    const QFontMetrics legend(LegendFont());
    const QFontMetrics label(LabelFont());
    const QFontMetrics axisTitle(AxisTitleFont());

    layout.title = QRect(bounds.left(), bounds.top(), bounds.width(), title.height());
    if (!m_forecastLine.isEmpty()) {
        const QFontMetrics line(ForecastLineFont());
        layout.forecastLine
            = QRect(bounds.left(), layout.title.bottom() + 1, bounds.width(), line.height());
    }
    // A default QRect's bottom() is -1, so without a forecast line the title's bottom wins.
    const int belowTitle = std::max(layout.title.bottom(), layout.forecastLine.bottom());
    layout.legend = QRect(
        bounds.left(), bounds.bottom() - legend.height() + 1, bounds.width(), legend.height());
    int bottom = layout.legend.top() - kGap;
    if (!m_data.note.isEmpty()) {
        layout.note = QRect(
            bounds.left(), bottom - axisTitle.height() + 1, bounds.width(), axisTitle.height());
        bottom = layout.note.top() - kGap;
    }
    // Capped at a third of the height inside the margins: 300 px caps the month labels at 100 px.
    int longest = 0;
    for (const QString& name : m_data.labels)
        longest = std::max(longest, label.horizontalAdvance(name));
    // Long names are shortened rather than squeezing the steps to nothing.
    layout.monthLabelExtent = std::min(longest, std::max(bounds.height() / 3, 0));
    bottom -= layout.monthLabelExtent + kGap;

    for (int i = 0; i <= m_scale.ticks; ++i)
        layout.valueLabelWidth = std::max(
            layout.valueLabelWidth, label.horizontalAdvance(ValueLabel(i * m_scale.step)));
    // Left of the plot: the rotated axis title, one font height wide, a gap, the value labels and
    // another gap.
    const int left = bounds.left() + axisTitle.height() + kGap + layout.valueLabelWidth + kGap;
    const int top = belowTitle + 1 + kGap + label.height() / 2;
    // Room for half a value label above the top gridline, and a little on the right.
    const int right = bounds.right() - kGap;
    // On a tiny widget the max calls collapse the plot to one column or row instead of inverting
    // it.
    layout.plot = QRect(QPoint(left, top), QPoint(std::max(right, left), std::max(bottom, top)));
    return layout;
}

QRect PaintedStepChart::PlotArea() const
{
    return LayOut().plot;
}

int PaintedStepChart::MonthX(const QRect& plot, qsizetype index) const
{
    // Months share plot.width() - 1 pixels, rounded to whole pixels; with no months span is 1, so
    // nothing divides by zero. Example: width 101 and 4 months give boundaries at left + 0, 25,
    // 50, 75 and 100.
    const qsizetype span = std::max<qsizetype>(m_data.traffic.size(), 1);
    return plot.left() + int(std::lround(double(plot.width() - 1) * double(index) / double(span)));
}

int PaintedStepChart::ValueY(const QRect& plot, double value) const
{
    // Example: height 201, scale top 1000 and value 250 give share 0.25 and the row bottom - 50;
    // NaN and infinity land on the zero row.
    const double share = std::isfinite(value) ? std::clamp(value / m_scale.top, 0.0, 1.0) : 0.0;
    return plot.bottom() - int(std::lround(double(plot.height() - 1) * share));
}

void PaintedStepChart::paintEvent(QPaintEvent*)
{
    // Read at every paint, so a palette change shows at the next repaint.
    const ChartColours& colours = ChartColoursFor(palette());
    const Layout layout = LayOut();
    const QRect& plot = layout.plot;
    QPainter p(this);

    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, colours.backgroundTop);
    background.setColorAt(1, colours.backgroundBottom);
    p.fillRect(rect(), background);

    p.setPen(colours.text);
    p.setFont(TitleFont());
    p.drawText(layout.title, Qt::AlignCenter, QString::fromUtf8(kTitle));
    if (!layout.forecastLine.isEmpty()) {
        p.setFont(ForecastLineFont());
        p.drawText(layout.forecastLine, Qt::AlignCenter,
            p.fontMetrics().elidedText(
                m_forecastLine, Qt::ElideRight, layout.forecastLine.width()));
    }

    // Gridlines with their values; the lines are whole pixels, so the steps meet them exactly.
    p.setFont(LabelFont());
    const int labelHeight = p.fontMetrics().height();
    for (int i = 0; i <= m_scale.ticks; ++i) {
        const double value = i * m_scale.step;
        const int y = ValueY(plot, value);
        p.fillRect(QRect(plot.left(), y, plot.width(), 1), colours.grid);
        const QRect labelBox(plot.left() - kGap - layout.valueLabelWidth, y - labelHeight / 2,
            layout.valueLabelWidth, labelHeight);
        p.drawText(labelBox, Qt::AlignRight | Qt::AlignVCenter, ValueLabel(value));
    }
    p.save();
    p.setFont(AxisTitleFont());
    // After rotating by -90°, x runs upward from the plot's middle, so the box from -height/2
    // centres the title along the plot.
    p.translate(kMargin, plot.center().y());
    p.rotate(-90);
    const int titleHeight = p.fontMetrics().height();
    p.drawText(QRect(-plot.height() / 2, 0, plot.height(), titleHeight), Qt::AlignCenter,
        QString::fromUtf8(kValueAxisTitle));
    p.restore();

    // One flat step across each month's category, filled down to 0.
    const qsizetype months = m_data.traffic.size();
    const int zeroY = ValueY(plot, 0);
    // A month's step fills from its value row down to the zero row and stops one pixel before the
    // next month begins, so neighbouring steps do not overlap.
    for (qsizetype i = 0; i < months; ++i) {
        const int x = MonthX(plot, i);
        const int y = ValueY(plot, double(m_data.traffic[i]));
        p.fillRect(
            QRect(QPoint(x, y), QPoint(MonthX(plot, i + 1) - 1, zeroY)), kChartTrafficColour);
    }
    p.fillRect(QRect(plot.left(), plot.top(), 1, plot.height()), colours.axisLine);
    p.fillRect(QRect(plot.left(), zeroY, plot.width(), 1), colours.axisLine);
    // The limit, two pixels thick like the Qt Charts chart's pen: the row of its value and the
    // one above.
    const int limitY = ValueY(plot, double(m_data.limit));
    // With no months MonthX(plot, 1) is the plot's right column, so the limit still spans the full
    // width.
    p.fillRect(QRect(QPoint(plot.left(), limitY - 1),
                   QPoint(MonthX(plot, std::max<qsizetype>(months, 1)), limitY)),
        kChartLimitColour);

    // The forecast: a dashed outline around the current month, from the axis up to it.
    const bool forecast = m_forecastTotal && months > 0;
    if (forecast) {
        // Open at the bottom: up the last month's left edge, across at the forecast's row, and
        // down its right edge.
        const int left = MonthX(plot, months - 1), right = MonthX(plot, months);
        const int top = ValueY(plot, *m_forecastTotal);
        p.save();
        p.setPen(ForecastPen(colours));
        p.drawPolyline(QPolygon({{left, zeroY}, {left, top}, {right, top}, {right, zeroY}}));
        p.restore();
    }

    // Upright month names, centred under their steps; where they would overlap, only every
    // so many is written.
    p.setPen(colours.text);
    p.setFont(LabelFont());
    const QFontMetrics label = p.fontMetrics();
    const double category = double(plot.width()) / double(std::max<qsizetype>(months, 1));
    // Example: a 12 px label over 6 px categories (600 px, 100 months) labels every 2nd month,
    // counted from the first.
    const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil(label.height() / category)));
    for (qsizetype i = 0; i < months && layout.monthLabelExtent > 0; i += every) {
        const int centre = (MonthX(plot, i) + MonthX(plot, i + 1)) / 2;
        p.save();
        // Rotated to read upward; the box lies left of the origin, so right alignment ends the
        // text a gap below the zero row.
        p.translate(centre, zeroY + 1 + kGap);
        p.rotate(-90);
        const QString text
            = label.elidedText(m_data.labels.value(i), Qt::ElideRight, layout.monthLabelExtent);
        p.drawText(QRect(-layout.monthLabelExtent, -label.height() / 2, layout.monthLabelExtent,
                       label.height()),
            Qt::AlignRight | Qt::AlignVCenter, text);
        p.restore();
    }
    if (!m_data.note.isEmpty()) {
        p.setFont(AxisTitleFont());
        p.drawText(layout.note, Qt::AlignCenter,
            p.fontMetrics().elidedText(m_data.note, Qt::ElideRight, layout.note.width()));
    }

    // The legend: a coloured square and the series' name for each, side by side.
    p.setFont(LegendFont());
    const QFontMetrics legend = p.fontMetrics();
    const QString names[] = {QString::fromUtf8(kTrafficSeries), QString::fromUtf8(kLimitSeries),
        QString::fromUtf8(kForecastSeries)};
    const QColor swatches[] = {kChartTrafficColour, kChartLimitColour, colours.forecast};
    const int entries = forecast ? 3 : 2;
    // Measured first so the entries can be centred; the forecast entry's dash sample is one kGap
    // wider than a square.
    int width = 0;
    for (int i = 0; i < entries; ++i)
        width
            += kSwatch + kGap + legend.horizontalAdvance(names[i]) + 3 * kGap + (i == 2 ? kGap : 0);
    int x = layout.legend.center().x() - width / 2;
    for (int i = 0; i < entries; ++i) {
        const int middle = layout.legend.center().y();
        if (i == 2) {
            // A piece of the dashed outline, as the Qt Charts legend shows it.
            p.save();
            p.setPen(ForecastPen(colours));
            p.drawLine(x, middle, x + kSwatch + kGap, middle);
            p.restore();
            x += kGap;
        } else {
            p.fillRect(QRect(x, middle - kSwatch / 2, kSwatch, kSwatch), swatches[i]);
        }
        x += kSwatch + kGap;
        p.drawText(QRect(x, layout.legend.top(), legend.horizontalAdvance(names[i]),
                       layout.legend.height()),
            Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        x += legend.horizontalAdvance(names[i]) + 3 * kGap;
    }
}
