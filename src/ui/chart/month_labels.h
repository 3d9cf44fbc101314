#pragma once

#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QString>
#include <QStringList>

class QChart;

// The month axis of the 2D chart below its plot area: the axis line, the months'
// boundaries, their labels upright as plain text, and the note on left-out months. Qt Charts lays
// out every category label as rich text, shortening it character by character, even where hundreds
// of them overlap; here only as many labels are laid out as fit side by side, every k-th month
// counted back from the newest, each shortened with "…" to the room it has.
class MonthLabels : public QGraphicsItem
{
public:
    // A child of the chart, drawn in its coordinates beside the grid.
    explicit MonthLabels(QChart* chart);

    // The labels of all months, oldest first, and the note below them (empty for none).
    void SetMonths(const QStringList& labels, const QString& note);
    void SetStyle(const QFont& font, const QBrush& text, const QPen& grid, const QPen& line);
    // The height the labels and the note take below the plot area; at most a third of the
    // chart's height.
    qreal Room() const { return m_room; }
    // The months that get a label at the plot area's present width.
    QList<qsizetype> LabelledMonths() const;
    // The plot area changed: the item follows it.
    void Relayout();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
        QWidget* widget = nullptr) override;

private:
    qsizetype LabelStep(qreal plotWidth) const;
    void UpdateRoom();

    QChart* m_chart;
    QStringList m_labels;
    QString m_note;
    QFont m_font;
    QBrush m_text;
    QPen m_grid;
    QPen m_line;
    qreal m_room = 0;
    qreal m_labelRoom = 0;
    QRectF m_bounds;
};
