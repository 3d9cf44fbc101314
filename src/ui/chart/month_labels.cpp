#include "ui/chart/month_labels.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Between the axis line and a label's end, as the axis' ticks would be.
constexpr qreal kTick = 5;
// Month boundaries closer than this are drawn only at the labelled months.
constexpr qreal kMinimumGridGap = 3;
// The chart's z-values: the grid lies above the plot area's background, below the series.
constexpr qreal kGridZ = 2;

} // namespace

MonthLabels::MonthLabels(QChart* chart)
    : QGraphicsItem(chart)
    , m_chart(chart)
{
    setZValue(kGridZ);
}

void MonthLabels::SetMonths(const QStringList& labels, const QString& note)
{
    m_labels = labels;
    m_note = note;
    UpdateRoom();
    Relayout();
}

void MonthLabels::SetStyle(
    const QFont& font, const QBrush& text, const QPen& grid, const QPen& line)
{
    m_font = font;
    m_text = text;
    m_grid = grid;
    m_line = line;
    UpdateRoom();
    Relayout();
}

qsizetype MonthLabels::LabelStep(qreal plotWidth) const
{
    const qsizetype months = m_labels.size();
    if (months == 0 || plotWidth <= 0)
        return 1;
    // Upright labels stand one line height apart at the least.
    const qreal lineHeight = QFontMetricsF(m_font).height();
    return std::max<qsizetype>(1, qsizetype(std::ceil(lineHeight * qreal(months) / plotWidth)));
}

void MonthLabels::UpdateRoom()
{
    // The plot area is not laid out yet: the chart's width bounds it, so the labels measured
    // here are the ones that can get a place.
    const QFontMetricsF metrics(m_font);
    const qreal most = std::max<qreal>(m_chart->size().height(), 90) / 3;
    const qsizetype step = LabelStep(m_chart->size().width());
    qreal widest = 0;
    for (qsizetype month = m_labels.size() - 1; month >= 0 && widest < most; month -= step)
        widest = std::max(widest, metrics.horizontalAdvance(m_labels[month]));
    const qreal noteHeight = m_note.isEmpty() ? 0 : metrics.height() + kTick;
    m_labelRoom = std::min(kTick + widest, std::max<qreal>(most - noteHeight, kTick));
    m_room = m_labels.isEmpty() ? 0 : m_labelRoom + noteHeight + kTick;
}

void MonthLabels::Relayout()
{
    prepareGeometryChange();
    const QRectF plot = m_chart->plotArea();
    m_bounds = QRectF(m_chart->rect().left(), plot.top(), m_chart->rect().width(),
        plot.height() + m_room + QFontMetricsF(m_font).height());
    update();
}

QList<qsizetype> MonthLabels::LabelledMonths() const
{
    QList<qsizetype> months;
    const qsizetype step = LabelStep(m_chart->plotArea().width());
    for (qsizetype month = m_labels.size() - 1; month >= 0; month -= step)
        months.prepend(month);
    return months;
}

QRectF MonthLabels::boundingRect() const
{
    return m_bounds;
}

void MonthLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF plot = m_chart->plotArea();
    const qsizetype months = m_labels.size();
    if (months == 0 || plot.width() <= 0)
        return;
    const qreal width = plot.width() / qreal(months);
    const qsizetype step = LabelStep(plot.width());

    painter->save();
    painter->setPen(m_grid);
    // A boundary at the end of every month, as a category axis draws them, unless they
    // would run together.
    const qsizetype gridStep = width >= kMinimumGridGap ? 1 : step;
    for (qsizetype month = months - 1; month >= 0; month -= gridStep) {
        const qreal x = plot.left() + width * qreal(month + 1);
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    painter->setPen(m_line);
    painter->drawLine(plot.bottomLeft(), plot.bottomRight());

    painter->setFont(m_font);
    painter->setPen(QPen(m_text, 0));
    const QFontMetricsF metrics(m_font);
    const qreal room = m_labelRoom - kTick;
    const qreal baseline = (metrics.ascent() - metrics.descent()) / 2;
    for (qsizetype month = months - 1; month >= 0; month -= step) {
        const QString text = metrics.elidedText(m_labels[month], Qt::ElideRight, room);
        if (text.isEmpty())
            continue;
        painter->save();
        // Upright, reading upwards, its end at the axis.
        painter->translate(plot.left() + width * (qreal(month) + 0.5), plot.bottom() + kTick);
        painter->rotate(-90);
        painter->drawText(QPointF(-metrics.horizontalAdvance(text), baseline), text);
        painter->restore();
    }
    if (!m_note.isEmpty()) {
        const QRectF noteLine(m_chart->rect().left(), plot.bottom() + m_labelRoom + kTick,
            m_chart->rect().width(), metrics.height());
        painter->drawText(noteLine, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            metrics.elidedText(m_note, Qt::ElideRight, noteLine.width()));
    }
    painter->restore();
}
