#pragma once

#include <QDateTime>

// What the history keeps: samples of the last 400 days, and per domain at most one sample in
// each ten-minute slot (a later one replaces it), so that a burst of checks cannot grow it.
inline constexpr int kHistoryKeepDays = 400;
inline constexpr qint64 kHistorySlotSeconds = 10 * 60;

// The ten-minute slot a moment falls in, counted from the epoch (UTC), so that every process
// agrees on it.
qint64 HistorySlot(const QDateTime& time);

// The oldest moment still kept at `now`; older samples go.
QDateTime HistoryCutoff(const QDateTime& now);

// The moment the age of samples is reckoned from: the clock, but never more than a day past the
// newest sample kept (invalid: nothing kept, nothing to prune). A clock read once far ahead
// would otherwise wipe the history; a clock that really moved on prunes from the next sample.
QDateTime HistoryPruneMoment(const QDateTime& now, const QDateTime& newest);
