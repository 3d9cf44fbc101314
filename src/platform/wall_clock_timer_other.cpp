// Without a wall-clock timer of the system, a QTimer waits in slices of at most ten minutes and
// looks at the wall clock after each: a moment slept through is noticed within ten minutes of
// waking.
#include "platform/wall_clock_timer.h"

#include <QTimer>

namespace {

constexpr qint64 kSliceMs = 10 * 60 * 1000;

} // namespace

struct WallClockTimer::Impl
{
    QTimer slice;
    QDateTime moment;
};

WallClockTimer::WallClockTimer(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>())
{
    m_impl->slice.setSingleShot(true);
    connect(&m_impl->slice, &QTimer::timeout, this, [this] {
        if (QDateTime::currentDateTimeUtc() < m_impl->moment) {
            Arm(m_impl->moment);
            return;
        }
        m_impl->moment = QDateTime();
        Q_EMIT Due();
    });
}

WallClockTimer::~WallClockTimer() = default;

void WallClockTimer::Arm(const QDateTime& moment)
{
    Disarm();
    if (!moment.isValid())
        return;
    m_impl->moment = moment;
    const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(moment);
    m_impl->slice.start(int(qBound<qint64>(0, ms, kSliceMs)));
}

void WallClockTimer::Disarm()
{
    m_impl->moment = QDateTime();
    m_impl->slice.stop();
}

bool WallClockTimer::IsArmed() const
{
    return m_impl->moment.isValid();
}

QDateTime WallClockTimer::Moment() const
{
    return m_impl->moment;
}
