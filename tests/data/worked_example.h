#pragma once

#include "core/evaluation/traffic_row.h"

// The months of worked_example.html, oldest first, as the evaluation reads them; the current
// month is the last.
inline const TrafficRows kWorkedRows {
    {"april 2004", 12.0f}, {"mai 2004", 987.0f}, {"juni 2004", 1234.56f}};
