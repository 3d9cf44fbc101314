#pragma once

#include "platform/wall_clock_timer.h"

#include <QDateTime>
#include <QObject>

#include <functional>

// Re-checks at the interval of "Automatisch prüfen alle N Stunden" (NextRecheckStep) while the
// program runs, hidden or shown. One wall-clock timer to the next due time and nothing else:
// an idle program wakes no more often with re-checks on than off, and a due time slept
// through is caught up once on waking.
class RecheckScheduler : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<bool()> online; // by ConnectionDescription
        std::function<bool()> busy; // a check runs, one of its boxes is open, or none may start
        std::function<void()> startCheck;
        std::function<QDateTime()> clock; // the wall clock; the system's when empty
    };

    explicit RecheckScheduler(Hooks hooks, QObject* parent = nullptr);

    // Tests: another clock; counting starts afresh from its now.
    void SetClock(std::function<QDateTime()> clock);
    // 0 turns re-checks off. The interval counts from the last check, or from now when there
    // was none.
    void SetHours(int hours);
    int Hours() const { return m_hours; }
    // A check started, by hand or by itself: the interval counts from here.
    void CheckStarted();
    // Looks at the clock now, as when the timer fires.
    void Look();

    QDateTime NextLook() const { return m_timer.Moment(); }

private:
    QDateTime Now() const;

    Hooks m_hooks;
    WallClockTimer m_timer;
    int m_hours = 0;
    QDateTime m_since; // the last check's start, or when counting began
};
