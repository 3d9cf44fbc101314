#include "ui/window/window_ticker.h"

#include <cmath>

WindowTicker::WindowTicker(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WindowTicker::OnTimer);
}

void WindowTicker::setInterval(int milliseconds)
{
    m_interval = qMax(1, milliseconds);
}

void WindowTicker::start()
{
    m_started = true;
    m_phase.start();
    m_timer.start(m_interval);
}

void WindowTicker::stop()
{
    m_started = false;
    m_timer.stop();
}

void WindowTicker::SetPending(std::function<bool()> pending)
{
    m_pending = std::move(pending);
}

void WindowTicker::Wake()
{
    if (!m_started || m_timer.isActive())
        return;
    ArmAfter(m_phase.elapsed(), false);
}

void WindowTicker::ArmAfter(qint64 elapsed, bool justTicked)
{
    // A timer may fire a little early or late; the tick that just came counts as the nearest
    // one of the phase, so an early tick is not followed by a second one right away.
    const qint64 done
        = justTicked ? std::llround(double(elapsed) / m_interval) : elapsed / m_interval;
    m_timer.start(int(qMax<qint64>(0, (done + 1) * m_interval - elapsed)));
}

void WindowTicker::OnTimer()
{
    Q_EMIT timeout();
    // The handler may have stopped the ticker (the window was unloaded) or woken it.
    if (!m_started || m_timer.isActive())
        return;
    if (!m_pending || m_pending())
        ArmAfter(m_phase.elapsed(), true);
}
