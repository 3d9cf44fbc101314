#include "check/check_report.h"

QString CheckReport::CurrentLabel() const
{
    return rows.isEmpty() ? QString() : rows.last().label.trimmed();
}

std::optional<double> CheckReport::Percent() const
{
    if (!limit || *limit == 0)
        return std::nullopt;
    return double(currentTraffic) / double(*limit) * 100.0;
}

CheckReport EvaluatedReport(const QString& domain, const TrafficRows& rows, float currentTraffic,
    float limit, const CheckThreshold& warning, const CheckThreshold& critical)
{
    CheckReport report;
    report.domain = domain;
    report.evaluated = true;
    report.rows = rows;
    report.currentTraffic = currentTraffic;
    report.limit = limit;
    report.warningMegabytes = ThresholdMegabytes(warning, limit);
    report.criticalMegabytes = ThresholdMegabytes(critical, limit);
    report.state = TrafficState(currentTraffic, report.warningMegabytes, report.criticalMegabytes);
    return report;
}

CheckReport FailedReport(const QString& domain, const QString& cause, std::optional<float> limit)
{
    CheckReport report;
    report.domain = domain;
    report.limit = limit;
    report.cause = cause;
    return report;
}
