#pragma once

#include <QString>

struct CheckReport;

// The monitoring-plugin status line with performance data, newline included:
// "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) | traffic=…".
QString PluginOutput(const CheckReport& report);

// One JSON object: domain, months (label and MB, oldest first), current, limit, percent,
// state, the thresholds in MB and, for UNKNOWN, the cause.
QString JsonOutput(const CheckReport& report);

// Prometheus text exposition format, for node_exporter's textfile collector.
QString PrometheusOutput(const CheckReport& report);

// The percentage as the outputs write it: one decimal.
double RoundedPercent(double percent);
