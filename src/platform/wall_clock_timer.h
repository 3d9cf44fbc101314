#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

// A single-shot timer to a moment of the wall clock. Unlike QTimer, whose clock stands still
// while the machine sleeps, it reports a moment the machine slept through when it wakes, and
// one the clock was set past when that happens; so a caller learns of a missed moment at once
// and can decide by the wall clock what to do.
class WallClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Replaces any moment set before. A moment already past is reported as soon as events are
    // processed.
    void Arm(const QDateTime& moment);
    void Disarm();
    bool IsArmed() const;
    QDateTime Moment() const;

Q_SIGNALS:
    // The moment has come, or the wall clock jumped (set by hand or by time synchronisation):
    // look at the clock. Not armed any more.
    void Due();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
