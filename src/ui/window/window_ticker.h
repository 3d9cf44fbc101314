#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// The window's ticker: it ticks every interval from start() until stop(), but sleeps while
// nothing is pending, so an idle program is not woken twice a second. A tick after waking
// comes exactly when the ticker that never slept would have ticked: the phase is kept from
// start().
class WindowTicker : public QObject
{
    Q_OBJECT
public:
    explicit WindowTicker(QObject* parent = nullptr);

    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    // The first tick always comes; after each tick it sleeps unless pending() says otherwise.
    void start();
    void stop();
    // Started and not stopped, whether asleep or not.
    bool isActive() const { return m_started; }
    // A tick is scheduled.
    bool IsAwake() const { return m_timer.isActive(); }

    // What tells the ticker it has work; without one it never sleeps.
    void SetPending(std::function<bool()> pending);
    // Work may have come: wake up for the next tick of the phase, unless stopped.
    void Wake();

Q_SIGNALS:
    void timeout();

private:
    void OnTimer();
    void ArmAfter(qint64 elapsed, bool justTicked);

    QTimer m_timer;
    QElapsedTimer m_phase;
    std::function<bool()> m_pending;
    int m_interval = 0;
    bool m_started = false;
};
