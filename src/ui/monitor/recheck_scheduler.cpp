#include "ui/monitor/recheck_scheduler.h"

#include "core/window/recheck_schedule.h"

RecheckScheduler::RecheckScheduler(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_since(Now())
{
    connect(&m_timer, &WallClockTimer::Due, this, &RecheckScheduler::Look);
}

QDateTime RecheckScheduler::Now() const
{
    return m_hooks.clock ? m_hooks.clock() : QDateTime::currentDateTimeUtc();
}

void RecheckScheduler::SetClock(std::function<QDateTime()> clock)
{
    m_hooks.clock = std::move(clock);
    m_since = Now();
    Look();
}

void RecheckScheduler::SetHours(int hours)
{
    m_hours = qMax(0, hours);
    Look();
}

void RecheckScheduler::CheckStarted()
{
    m_since = Now();
    Look();
}

void RecheckScheduler::Look()
{
    RecheckInput input;
    input.hours = m_hours;
    input.now = Now();
    // The clock was set back behind the last check: count from now.
    if (m_since > input.now)
        m_since = input.now;
    input.since = m_since;
    input.online = true;
    RecheckStep step = NextRecheckStep(input);
    if (step.checkNow) {
        // Asked only when due: the connection probe reads system files.
        input.busy = m_hooks.busy && m_hooks.busy();
        input.online = !input.busy && m_hooks.online && m_hooks.online();
        step = NextRecheckStep(input);
    }
    m_timer.Arm(step.wakeAt);
    if (!step.checkNow)
        return;
    // Counted before the start: a check that does not start (fields incomplete) waits a whole
    // interval too, rather than being tried every minute.
    m_since = input.now;
    if (m_hooks.startCheck)
        m_hooks.startCheck();
}
