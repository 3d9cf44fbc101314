// The wall-clock timer against the real clock: it fires at its moment, once, not when
// disarmed, and at once for a moment already past.
#include "platform/wall_clock_timer.h"
#include "support/isolated_home.h"

#include <QSignalSpy>
#include <QtTest>

class TestWallClockTimer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firesAtTheMoment()
    {
        WallClockTimer timer;
        QSignalSpy due(&timer, &WallClockTimer::Due);
        const QDateTime moment = QDateTime::currentDateTimeUtc().addMSecs(300);
        timer.Arm(moment);
        QVERIFY(timer.IsArmed());
        QCOMPARE(timer.Moment(), moment);
        QVERIFY(due.wait(5000));
        QVERIFY(QDateTime::currentDateTimeUtc() >= moment);
        QVERIFY(!timer.IsArmed());
        // Single shot.
        QTest::qWait(400);
        QCOMPARE(due.size(), 1);
    }

    void pastMomentFiresAtOnce()
    {
        WallClockTimer timer;
        QSignalSpy due(&timer, &WallClockTimer::Due);
        timer.Arm(QDateTime::currentDateTimeUtc().addSecs(-3600));
        QVERIFY(due.wait(2000));
    }

    void disarmedOrReplacedDoesNotFire()
    {
        WallClockTimer timer;
        QSignalSpy due(&timer, &WallClockTimer::Due);
        timer.Arm(QDateTime::currentDateTimeUtc().addMSecs(200));
        timer.Disarm();
        QVERIFY(!timer.IsArmed());
        QTest::qWait(500);
        QCOMPARE(due.size(), 0);

        // A later moment replaces the earlier one.
        timer.Arm(QDateTime::currentDateTimeUtc().addMSecs(100));
        const QDateTime later = QDateTime::currentDateTimeUtc().addMSecs(700);
        timer.Arm(later);
        QVERIFY(due.wait(5000));
        QVERIFY(QDateTime::currentDateTimeUtc() >= later);
        QCOMPARE(due.size(), 1);

        // An invalid moment disarms.
        timer.Arm(QDateTime::currentDateTimeUtc().addMSecs(100));
        timer.Arm(QDateTime());
        QVERIFY(!timer.IsArmed());
        QTest::qWait(300);
        QCOMPARE(due.size(), 1);
    }
};

QUORVANE_TEST_MAIN(TestWallClockTimer, QCoreApplication)
#include "test_wall_clock_timer.moc"
