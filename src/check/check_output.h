#pragma once

#include <QString>

struct CheckReport;

// The monitoring-plugin status line with performance data, newline included:
// "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) | traffic=…".
QString PluginOutput(const CheckReport& report);

// One JSON object, schema version 1: version, domain, state, months (label and megabytes,
// oldest first), current, limit, percent, warning and critical (ranges in MB), forecast_bytes
// (the month-end forecast in bytes) and cause, each present, null where it does not apply.
// The man page and the README document it.
QString JsonOutput(const CheckReport& report);

// Prometheus text exposition format, for node_exporter's textfile collector, in base units:
// bytes, with 1 MB = 1,000,000 bytes.
QString PrometheusOutput(const CheckReport& report);

// A number of megabytes, in the machine form of MachineNumber, as bytes: the decimal point
// moved six places, so that 1234.56 MB is 1234560000 bytes and not the float's 1234560058.6.
QString BytesText(float megabytes);
