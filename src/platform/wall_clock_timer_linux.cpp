// A timerfd on CLOCK_REALTIME with an absolute expiry: the kernel fires it on resume when the
// moment passed during a sleep, and TFD_TIMER_CANCEL_ON_SET wakes it when the clock is set.
#include "platform/wall_clock_timer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

struct WallClockTimer::Impl
{
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer fallback; // only where no timerfd can be had
    QDateTime moment;
};

WallClockTimer::WallClockTimer(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>())
{
    m_impl->fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_impl->fd >= 0) {
        m_impl->notifier = new QSocketNotifier(m_impl->fd, QSocketNotifier::Read, this);
        m_impl->notifier->setEnabled(false);
        connect(m_impl->notifier, &QSocketNotifier::activated, this, [this] {
            // Either the expiry count or ECANCELED for a clock that was set; both mean: look.
            std::uint64_t expirations = 0;
            const ssize_t got = read(m_impl->fd, &expirations, sizeof expirations);
            if (got < 0 && errno == EAGAIN)
                return;
            Disarm();
            Q_EMIT Due();
        });
    }
    m_impl->fallback.setSingleShot(true);
    connect(&m_impl->fallback, &QTimer::timeout, this, [this] {
        m_impl->moment = QDateTime();
        Q_EMIT Due();
    });
}

WallClockTimer::~WallClockTimer()
{
    if (m_impl->fd >= 0) {
        delete m_impl->notifier;
        close(m_impl->fd);
    }
}

void WallClockTimer::Arm(const QDateTime& moment)
{
    Disarm();
    if (!moment.isValid())
        return;
    m_impl->moment = moment;
    if (m_impl->fd < 0) {
        const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(moment);
        m_impl->fallback.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
        return;
    }
    const qint64 msecs = qMax<qint64>(1, moment.toMSecsSinceEpoch());
    itimerspec due {};
    due.it_value.tv_sec = time_t(msecs / 1000);
    due.it_value.tv_nsec = long(msecs % 1000) * 1000000L;
    if (timerfd_settime(m_impl->fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr)
        != 0) {
        // Refused (a moment beyond what the kernel takes): wait by the monotonic clock instead.
        const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(moment);
        m_impl->fallback.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
        return;
    }
    m_impl->notifier->setEnabled(true);
}

void WallClockTimer::Disarm()
{
    m_impl->moment = QDateTime();
    m_impl->fallback.stop();
    if (m_impl->fd < 0)
        return;
    m_impl->notifier->setEnabled(false);
    const itimerspec off {};
    timerfd_settime(m_impl->fd, 0, &off, nullptr);
}

bool WallClockTimer::IsArmed() const
{
    return m_impl->moment.isValid();
}

QDateTime WallClockTimer::Moment() const
{
    return m_impl->moment;
}
