// When the program re-checks by itself, with the wall clock given.
#include "core/window/recheck_schedule.h"
#include "support/isolated_home.h"

#include <QtTest>

namespace {

const QDateTime kNoon(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

QDateTime At(qint64 secondsAfterNoon)
{
    return kNoon.addSecs(secondsAfterNoon);
}

constexpr qint64 kHour = 60 * 60;

} // namespace

class TestRecheckSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void step_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("since");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("checkNow");
        QTest::addColumn<QDateTime>("wakeAt");

        QTest::newRow("off: no timer at all")
            << 0 << At(0) << At(-30 * kHour) << true << false << false << QDateTime();
        QTest::newRow("not yet due: sleep until due")
            << 6 << At(kHour) << At(0) << true << false << false << At(6 * kHour);
        QTest::newRow("due to the second")
            << 6 << At(6 * kHour) << At(0) << true << false << true << At(12 * kHour);
        QTest::newRow("offline when due: look again in a minute")
            << 6 << At(6 * kHour) << At(0) << false << false << false << At(6 * kHour + 60);
        QTest::newRow("a check or its box open: look again in a minute")
            << 1 << At(2 * kHour) << At(0) << true << true << false << At(2 * kHour + 60);
        // Slept through three due times: one check on waking, then the interval from now.
        QTest::newRow("woken after a long sleep: once")
            << 3 << At(10 * kHour + 17) << At(0) << true << false << true << At(13 * kHour + 17);
        // A check by hand restarts the count.
        QTest::newRow("checked by hand meanwhile")
            << 24 << At(30 * kHour) << At(20 * kHour) << true << false << false << At(44 * kHour);
        // The clock was set back behind the last check: count from now, do not wait for the
        // old time to come round again, nor check at once.
        QTest::newRow("clock set back")
            << 12 << At(0) << At(5 * kHour) << true << false << false << At(12 * kHour);
        QTest::newRow("never checked: counting began at start")
            << 1 << At(30 * 60) << QDateTime() << true << false << false << At(30 * 60 + kHour);
    }

    void step()
    {
        QFETCH(int, hours);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, since);
        QFETCH(bool, online);
        QFETCH(bool, busy);
        QFETCH(bool, checkNow);
        QFETCH(QDateTime, wakeAt);
        const RecheckStep step = NextRecheckStep({hours, now, since, online, busy});
        QCOMPARE(step.checkNow, checkNow);
        QCOMPARE(step.wakeAt, wakeAt);
    }

    // A day of hourly re-checks with a sleep from 13:30 to 18:10 and the network gone from
    // 20:05 to 20:12: the times the scheduler checks, driven only by its own wake-up times.
    void dayOfRechecks()
    {
        QDateTime since = At(0);
        QDateTime wake = NextRecheckStep({1, At(0), since, true, false}).wakeAt;
        QList<QDateTime> checks;
        const QDateTime sleepStart = At(90 * 60), sleepEnd = At(6 * kHour + 10 * 60);
        const QDateTime offlineStart = At(8 * kHour + 5 * 60), offlineEnd = At(8 * kHour + 12 * 60);
        for (int steps = 0; steps < 100 && wake < At(12 * kHour); ++steps) {
            // A timer due during the sleep fires on waking.
            const QDateTime now = wake > sleepStart && wake < sleepEnd ? sleepEnd : wake;
            const bool online = !(now >= offlineStart && now < offlineEnd);
            const RecheckStep step = NextRecheckStep({1, now, since, online, false});
            if (step.checkNow) {
                checks.append(now);
                since = now;
            }
            QVERIFY(step.wakeAt > now);
            wake = step.wakeAt;
        }
        const QList<QDateTime> expected {At(kHour), At(6 * kHour + 10 * 60),
            At(7 * kHour + 10 * 60), At(8 * kHour + 12 * 60), At(9 * kHour + 12 * 60),
            At(10 * kHour + 12 * 60), At(11 * kHour + 12 * 60)};
        QCOMPARE(checks, expected);
    }

    void storedHours_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("choice");
        QTest::newRow("default") << "0" << 0 << "Aus";
        QTest::newRow("one") << "1" << 1 << "Jede Stunde";
        QTest::newRow("three") << " 3 " << 3 << "Alle 3 Stunden";
        QTest::newRow("twenty-four") << "24" << 24 << "Alle 24 Stunden";
        QTest::newRow("not offered") << "5" << 0 << "Aus";
        QTest::newRow("negative") << "-6" << 0 << "Aus";
        QTest::newRow("not a number") << "sechs" << 0 << "Aus";
        QTest::newRow("empty") << "" << 0 << "Aus";
    }

    void storedHours()
    {
        QFETCH(QString, stored);
        QFETCH(int, hours);
        QFETCH(QString, choice);
        QCOMPARE(RecheckHoursFromText(stored), hours);
        QCOMPARE(RecheckChoiceText(hours), choice);
    }
};

QUORVANE_TEST_MAIN(TestRecheckSchedule, QCoreApplication)
#include "test_recheck_schedule.moc"
