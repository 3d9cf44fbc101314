#pragma once

#include <QDateTime>

// The number of midnights between two moments in local time (negative when "to" is earlier):
// calendar days, not full 24-hour periods.
qint64 DayBoundaries(const QDateTime& from, const QDateTime& to);
