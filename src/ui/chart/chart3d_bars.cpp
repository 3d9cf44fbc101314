/*
 * Builds the 3D chart's bar data from ChartData and hands it to the proxy in a single resetArray
 * call, together with the row names and the month labels as column labels.
 */
#include "ui/chart/chart3d_bars.h"

#include <QBarDataProxy>

void FillBarData(QBarDataProxy& proxy, const ChartData& chart, std::optional<double> forecast)
{
    // Made with new because resetArray takes ownership of the array and its rows.
    auto* data = new QBarDataArray;
    auto* trafficRow = new QBarDataRow;
    auto* limitRow = new QBarDataRow;
    trafficRow->reserve(chart.traffic.size());
    limitRow->reserve(chart.traffic.size());
    for (const float traffic : chart.traffic) {
        trafficRow->append(QBarDataItem(traffic));
        // The limit is repeated for each month, which gives a flat row.
        limitRow->append(QBarDataItem(chart.limit));
    }
    data->append(trafficRow);
    data->append(limitRow);
    QStringList rows {QString::fromUtf8(kTrafficSeries), QString::fromUtf8(kLimitSeries)};
    if (forecast && !chart.traffic.isEmpty()) {
        // Behind the traffic and the limit, so that it stands tall over the current month
        // without hiding either.
        auto* forecastRow = new QBarDataRow(chart.traffic.size(), QBarDataItem(0));
        // Only the last column is filled. For example, three months and a forecast of 812.4 give
        // {0, 0, 812.4}.
        forecastRow->last() = QBarDataItem(float(*forecast));
        data->append(forecastRow);
        rows.append(QString::fromUtf8(kForecastSeries));
    }
    proxy.resetArray(data, rows, chart.labels);
}
