#include "ui/chart/chart3d_bars.h"

#include <QBarDataProxy>

void FillBarData(QBarDataProxy& proxy, const ChartData& chart)
{
    auto* data = new QBarDataArray;
    auto* trafficRow = new QBarDataRow;
    auto* limitRow = new QBarDataRow;
    trafficRow->reserve(chart.traffic.size());
    limitRow->reserve(chart.traffic.size());
    for (const float traffic : chart.traffic) {
        trafficRow->append(QBarDataItem(traffic));
        limitRow->append(QBarDataItem(chart.limit));
    }
    data->append(trafficRow);
    data->append(limitRow);
    proxy.resetArray(
        data, {QString::fromUtf8(kTrafficSeries), QString::fromUtf8(kLimitSeries)}, chart.labels);
}
