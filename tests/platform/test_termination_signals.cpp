/*
 * Checks TerminationSignals with signals raised in the test's own process: for each of SIGTERM,
 * SIGINT and SIGHUP, two raised signals must come back as two Received emissions only once the
 * event loop runs, and a second object must fail to install while one is installed.
 */
#include "platform/termination_signals.h"
#include "support/isolated_home.h"

#include <QSignalSpy>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachSignalArrivesThroughTheEventLoop_data();
    void eachSignalArrivesThroughTheEventLoop();
    void previousHandlingComesBack();
};

void TestTerminationSignals::eachSignalArrivesThroughTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::eachSignalArrivesThroughTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals termination;
    QVERIFY(termination.Install());
    QSignalSpy received(&termination, &TerminationSignals::Received);
    // Two in a row, as from an impatient user, each reported.
    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(::raise(signalNumber), 0);
    QVERIFY(received.isEmpty()); // never from inside the handler
    // QTRY_COMPARE spins the event loop until both deliveries arrive, so a lost second signal
    // shows up as a timeout.
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0][0].toInt(), signalNumber);
}

namespace {
volatile std::sig_atomic_t g_previousHandlerRan = 0;
extern "C" void PreviousHandler(int)
{
    g_previousHandlerRan = 1;
}
} // namespace

void TestTerminationSignals::previousHandlingComesBack()
{
    const auto previous = std::signal(SIGHUP, PreviousHandler);
    {
        TerminationSignals termination;
        QVERIFY(termination.Install());
        TerminationSignals second;
        QVERIFY(!second.Install()); // one at a time
    }
    // With both objects gone, SIGHUP must reach PreviousHandler instead of ending the test
    // process.
    QCOMPARE(::raise(SIGHUP), 0);
    QCOMPARE(int(g_previousHandlerRan), 1);
    std::signal(SIGHUP, previous);
}

QUORVANE_TEST_MAIN(TestTerminationSignals, QCoreApplication)
#include "test_termination_signals.moc"
