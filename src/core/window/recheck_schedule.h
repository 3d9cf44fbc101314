#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// "Automatisch prüfen alle N Stunden": the intervals offered. 0 is off, the default, so that a
// program nobody set up behaves as it always has.
inline constexpr std::array<int, 5> kRecheckHoursOffered {1, 3, 6, 12, 24};
// A re-check that is due but cannot start (offline, a check or one of its boxes open) is looked
// at again this often; only then, so an idle program with nothing due wakes no more than once
// per interval.
inline constexpr qint64 kRecheckRetrySeconds = 60;

// The stored setting as hours: one of the offered values, anything else is off.
int RecheckHoursFromText(const QString& stored);
// A choice as the menus read: "Aus", "Jede Stunde", "Alle 3 Stunden".
QString RecheckChoiceText(int hours);

struct RecheckInput
{
    int hours = 0; // RecheckHoursFromText; 0 is off
    QDateTime now; // the wall clock, which goes on while the machine sleeps
    QDateTime since; // the last check's start, by hand or by itself; else when counting began
    bool online = false; // by ConnectionDescription
    bool busy = false; // a check runs, or one of its boxes is open
};

struct RecheckStep
{
    bool checkNow = false; // start a check now; the interval then counts from `now`
    QDateTime wakeAt; // when to look again; invalid when re-checks are off
};

// When to re-check. Due an interval after `since`; a program that slept through one or more
// due times checks once on waking, then counts afresh. A `since` ahead of the clock (the clock
// was set back) counts from now. While due but offline or busy, it looks again after
// kRecheckRetrySeconds.
RecheckStep NextRecheckStep(const RecheckInput& input);
