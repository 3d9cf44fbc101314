#pragma once

#include "core/chart/axis_scale.h"
#include "core/chart/chart_data.h"

#include <QWidget>

#include <optional>

// The 2D step chart drawn with QPainter, for builds without Qt Charts (the Windows program):
// the title, a flat step per month over its category, the red limit line, the value axis with
// round gridlines and "MB", upright month names, the note on left-out months, the forecast's
// dashed outline and line, and the legend. Colours follow the desktop's palette like the Qt
// Charts chart's do.
class PaintedStepChart : public QWidget
{
    Q_OBJECT
public:
    explicit PaintedStepChart(QWidget* parent = nullptr);

    void SetData(const ChartData& data);
    const ChartData& Data() const { return m_data; }
    // As TrafficChart::ShowForecast.
    void SetForecast(std::optional<double> total, const QString& line);
    std::optional<double> ForecastTotal() const { return m_forecastTotal; }
    const AxisScale& Scale() const { return m_scale; }

    // Where the steps are drawn at the current size: value 0 on its bottom row, the scale's
    // top on its top row, the first month from its left column, the last to its right one.
    QRect PlotArea() const;
    // The column where month `index` begins; index == count gives where the last one ends.
    int MonthX(const QRect& plot, qsizetype index) const;
    // The row of `value`, held within the plot.
    int ValueY(const QRect& plot, double value) const;
    // The text beside the gridline of `value`.
    QString ValueLabel(double value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    Layout LayOut() const;
    void Rescale();

    ChartData m_data;
    AxisScale m_scale;
    std::optional<double> m_forecastTotal;
    QString m_forecastLine;
};
