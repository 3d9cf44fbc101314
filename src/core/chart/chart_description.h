#pragma once

#include "core/evaluation/traffic_row.h"

// What a screen reader says about the chart beyond its name: every month with its traffic,
// oldest first, then the limit, in German number format ("mai 2026: 1.234,5 MB; …;
// Limit: 10.000 MB"). A picture alone tells a blind user nothing.
QString ChartDescription(const TrafficRows& rows, float limit);
