#pragma once

#include "core/evaluation/traffic_outcome.h"

#include <QString>

#include <optional>

// The limit field as a number: only "." is a decimal point, no number gives 0. Nothing when
// the number lies beyond single precision: the chart and the warning could not show it.
std::optional<float> LimitFromField(const QString& fieldText);

// An evaluated page measured against the limit (LimitFromField's): a limit beyond single
// precision fails it as a page that cannot be read. A failed outcome stays as it is.
TrafficOutcome WithLimit(TrafficOutcome outcome, std::optional<float> limit);

// True when the traffic lies above 90 % of the limit (the product taken in single precision;
// equality does not count).
bool ExceedsWarningThreshold(float traffic, float limit);
