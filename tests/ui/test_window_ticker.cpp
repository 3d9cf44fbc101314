#include "ui/window/window_ticker.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kInterval = 60;

} // namespace

class TestWindowTicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Nothing pending: one tick after the start, then asleep until woken.
    void sleepsUntilWoken()
    {
        WindowTicker ticker;
        bool pending = false;
        ticker.SetPending([&] { return pending; });
        ticker.setInterval(kInterval);
        QSignalSpy ticks(&ticker, &WindowTicker::timeout);
        ticker.start();
        QVERIFY(ticks.wait());
        QVERIFY(!ticker.IsAwake());
        QVERIFY(ticker.isActive());
        QTest::qWait(4 * kInterval);
        QCOMPARE(ticks.size(), 1);

        pending = true;
        ticker.Wake();
        QVERIFY(ticker.IsAwake());
        QTRY_VERIFY(ticks.size() >= 4);
        QVERIFY(ticker.IsAwake());
        pending = false;
        QTRY_VERIFY(!ticker.IsAwake());
        const auto count = ticks.size();
        QTest::qWait(3 * kInterval);
        QCOMPARE(ticks.size(), count);
    }

    // A woken ticker ticks when the one that never slept would have: never before one of its
    // ticks' times, and never twice for one.
    void keepsThePhase()
    {
        WindowTicker ticker;
        bool pending = false;
        ticker.SetPending([&] { return pending; });
        ticker.setInterval(kInterval);
        QElapsedTimer clock;
        QList<qint64> at;
        connect(&ticker, &WindowTicker::timeout, this, [&] { at.append(clock.elapsed()); });
        clock.start();
        ticker.start();
        QTRY_COMPARE(at.size(), 1);
        QTest::qWait(kInterval * 5 / 2);
        pending = true;
        const qint64 woken = clock.elapsed();
        ticker.Wake();
        QTRY_VERIFY(at.size() >= 4);
        pending = false;
        // The timer may fire a little early (coarse timers: 5 %) or late, never a tick
        // before its place in the phase by more than that.
        const qint64 slack = kInterval / 20 + 1;
        const qint64 firstAfterWake = (woken / kInterval + 1) * kInterval;
        QVERIFY2(at[1] >= firstAfterWake - slack,
            qPrintable(QStringLiteral("woken at %1, ticked at %2").arg(woken).arg(at[1])));
        // A late tick does not move the next one: each tick has a point of the phase of its
        // own, and none comes before its point.
        for (int i = 2; i < at.size(); ++i)
            QVERIFY2((at[i] + slack) / kInterval > (at[i - 1] + slack) / kInterval,
                qPrintable(QStringLiteral("ticks at %1 and %2").arg(at[i - 1]).arg(at[i])));
    }

    // Stopped (the window was unloaded): a wake changes nothing; also a stop from a tick.
    void stopIsFinal()
    {
        WindowTicker ticker;
        ticker.SetPending([] { return true; });
        ticker.setInterval(kInterval);
        QSignalSpy ticks(&ticker, &WindowTicker::timeout);
        connect(&ticker, &WindowTicker::timeout, &ticker, &WindowTicker::stop);
        ticker.start();
        QVERIFY(ticks.wait());
        QVERIFY(!ticker.isActive());
        QVERIFY(!ticker.IsAwake());
        ticker.Wake();
        QVERIFY(!ticker.IsAwake());
        QTest::qWait(3 * kInterval);
        QCOMPARE(ticks.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWindowTicker)
#include "test_window_ticker.moc"
