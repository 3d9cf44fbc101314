/*
 * Qt Test cases for the main window's life from start to end, with each case starting from a fresh
 * statistics server and wiped settings created in init. They cover autostart runs driven by ticks
 * and a fake connection probe, and checks against a loopback HTTP server that serves a worked
 * example page. They also cover the status line and its time-out, and how the close box, End,
 * session end and the tray treat a running transfer. Serve stores the server's address as domain,
 * together with the test login, password and a limit, so a run started afterwards queries that
 * server. Cases advance time through run.Ticks, so time-outs are checked as exact tick counts.
 */
#include "core/program/app_path.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_store.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "support/fake_connection_probe.h"
#include "support/form1_probe.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/scripted_prompts.h"
#include "support/statistics_server.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/tray_icon.h"
#include "ui/dialogs/info_form.h"
#include "ui/window/form1.h"
#include "ui/window/other_window_keeps_program.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

// These are the login and password the statistics server is built with, and Serve stores the same
// pair in the form's fields.
const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");
// This is the question that End and session end ask while a transfer runs.
const QString kQuestion
    = QStringLiteral("Die Anwendung ist noch aktiv! Wollen Sie wirklich jetzt abbrechen?");

QByteArray WorkedExample()
{
    // This page is the reply for a successful check; the autostart case reads three chart rows
    // from it.
    return TestDataFile(QStringLiteral("worked_example.html"));
}

} // namespace

class TestForm1Lifecycle : public QObject
{
    Q_OBJECT

    using Run = Form1Run;

    // The server is recreated in init and released in cleanup, so every case has its own server
    // and request count.
    std::unique_ptr<LoopbackHttpServer> m_server;

    // The default limit of 100000 gives no warning with the worked example, while cases that pass
    // 1300 get one.
    void Serve(const CannedReply& reply, const QString& limit = QStringLiteral("100000"))
    {
        m_server->SetReply("/logs/traffic.html", reply);
        // The server's authority goes into the domain field, next to the test login and password.
        Form1Run::StoreFields(m_server->Authority(), limit, kLogin, kPassword);
    }
    // A server that takes the request and never answers: the transfer keeps running.
    void ServeStalled()
    {
        CannedReply stall = CannedReply::Page(WorkedExample());
        // Stall keeps the request open, so the query still executes for the rest of the case.
        stall.delivery = CannedReply::Delivery::Stall;
        Serve(stall);
    }
    int Requests() const { return int(m_server->Requests().size()); }

private Q_SLOTS:
    void init()
    {
        Form1Run::ForgetEverything();
        // If the server cannot be built, the case fails before anything else runs.
        m_server = StatisticsServer(kLogin, kPassword);
        QVERIFY(m_server);
    }
    void cleanup() { m_server.reset(); }

    void normalRunNeverAsksTheProbe()
    {
        ServeStalled();
        // An empty command line makes this a normal run, not an autostart run.
        Run run {QString()};
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        run.Ui().Btn(CheckButton)->click();
        QCOMPARE(run.Ui().StatusDisplay()->text(), QStringLiteral(" Starte Anfrage an Server..."));
        // Up to 29 ticks after the click, the start message stays in the status line.
        run.Ticks(29);
        QCOMPARE(run.Ui().StatusDisplay()->text(), QStringLiteral(" Starte Anfrage an Server..."));
        run.Ticks(1); // the 30th tick after the start blanks the status line
        QCOMPARE(run.Ui().StatusDisplay()->text(), QStringLiteral(" "));
        QVERIFY(!run.state.StatusTimerActive());
        // Even online, over ten more ticks, the probe of a normal run is not asked at all.
        run.Ticks(10);
        QCOMPARE(run.probe.QueryCount(), 0);
    }

    // The ticker sleeps while it has nothing to do: in a normal run after its first tick, and
    // again once the status line of a check is blanked; a pending automatic query keeps it.
    void tickerSleepsWhileNothingIsPending()
    {
        ServeStalled();
        {
            // In an offline autostart run the probe is asked on every tick, so the ticker must
            // stay awake.
            Run run(QStringLiteral("/AUTOSTART"));
            run.Ui().Ticker().start();
            QTRY_VERIFY(run.probe.QueryCount() >= 2); // offline: asked on every tick
            QVERIFY(run.Ui().Ticker().IsAwake());
        }
        Run run {QString()};
        run.Ui().Ticker().start();
        // A normal run has nothing pending after its first tick, so the ticker goes to sleep.
        QTRY_VERIFY(!run.Ui().Ticker().IsAwake());
        run.Ui().Btn(CheckButton)->click();
        // Clicking the check button wakes the ticker at once to time the status line.
        QVERIFY(run.Ui().Ticker().IsAwake());
        run.Ticks(30);
        QVERIFY(!run.state.StatusTimerActive());
        QTRY_VERIFY(!run.Ui().Ticker().IsAwake());
        // Sleeping is not stopping: the timer stays active, so the ticker can wake again without a
        // restart.
        QVERIFY(run.Ui().Ticker().isActive());
    }

    void autostartStartsOnceOnTheFirstOnlineTick_data()
    {
        // A LAN connection starts the automatic check only with the LAN option stored, while a
        // dial-up connection starts it either way.
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("useLAN");
        QTest::addColumn<bool>("counts");
        QTest::newRow("dial-up") << "Mein Provider" << false << true;
        QTest::newRow("LAN without the LAN option") << "LAN-eth0" << false << false;
        QTest::newRow("LAN with the LAN option") << "LAN-eth0" << true << true;
    }
    void autostartStartsOnceOnTheFirstOnlineTick()
    {
        QFETCH(QString, connection);
        QFETCH(bool, useLAN);
        QFETCH(bool, counts);
        SaveAppSetting(QStringLiteral("LAN"), useLAN ? 1 : 0);
        Serve(CannedReply::Page(WorkedExample()));
        Run run(QStringLiteral("/AUTOSTART"));
        QVERIFY(run.state.AutostartRun());
        QVERIFY(!run.form->isVisible());

        // The probe is queried once per offline tick, five times in all.
        run.Ticks(5); // offline: nothing happens
        QVERIFY(!run.state.AutoQueryStarted());
        QCOMPARE(run.probe.QueryCount(), 5);

        run.probe.GoOnline(connection);
        run.Ticks(1);
        // The first online tick starts both the automatic query and the status timer, but only
        // where the connection counts.
        QCOMPARE(run.state.AutoQueryStarted(), counts);
        QCOMPARE(run.state.StatusTimerActive(), counts);
        if (!counts) {
            // A short wait gives a wrongly started request time to reach the server before zero is
            // asserted.
            QTest::qWait(50);
            QCOMPARE(Requests(), 0);
            return;
        }
        run.Ticks(3);
        QTRY_VERIFY(!run.state.AutostartRun()); // the successful check ends the autostart run
        QCOMPARE(Requests(), 1);
        // The worked example page yields three chart rows.
        QCOMPARE(run.Ui().MyChart()->Rows().size(), 3);
        // No warning was due and "Autostop" is off: the window stays hidden, the program runs.
        QVERIFY(!run.form->isVisible());
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.prompts.shown.isEmpty());
    }

    void failingAutostartTriesAgainAfterTheTimeout()
    {
        Serve(CannedReply::Status(404, "Not Found", "<html>nicht da</html>"));
        Run run(QStringLiteral("/AUTOSTART"));
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        // The first online tick starts attempt one, and the 404 leaves the run an autostart run.
        run.Ticks(1);
        QTRY_COMPARE(run.prompts.Messages().size(), 1);
        QVERIFY(run.state.AutostartRun());
        run.Ticks(28); // 29 ticks since the start: no second attempt yet
        QTest::qWait(50);
        QCOMPARE(Requests(), 1);
        // The 30th tick since the start clears the started flag. The 31st launches the second
        // request, which fails with a second message.
        run.Ticks(1);
        QVERIFY(!run.state.AutoQueryStarted());
        run.Ticks(1);
        QTRY_COMPARE(Requests(), 2);
        QTRY_COMPARE(run.prompts.Messages().size(), 2);
    }

    void openMessageBoxHoldsTheTickerBack_data()
    {
        QTest::addColumn<bool>("failure");
        QTest::newRow("failure message") << true;
        QTest::newRow("limit warning") << false;
    }
    void openMessageBoxHoldsTheTickerBack()
    {
        // An unattended autostart run: the box stays open while the ticker keeps running.
        QFETCH(bool, failure);
        if (failure)
            Serve(CannedReply::Status(500, "Internal Server Error", "<html>kaputt</html>"));
        else
            Serve(CannedReply::Page(WorkedExample()), QStringLiteral("1300"));
        Run run(QStringLiteral("/AUTOSTART"));
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        int atOpen = -1;
        int whileOpen = -1;
        // This runs while the scripted box is open. Its 120 ticks and final wait must not add a
        // request to the count taken at opening.
        run.prompts.whileOpen = [&] {
            atOpen = Requests();
            QVERIFY(run.state.EvaluationMessageOpen());
            for (int i = 0; i < 120; ++i) { // a minute of ticks, twice the status time-out
                run.Ticks(1);
                QTest::qWait(2);
            }
            QTest::qWait(100);
            whileOpen = Requests();
        };
        run.Ticks(1);
        QTRY_VERIFY(whileOpen >= 0);
        // Equal counts show that the ticker launched nothing while the box was open.
        QCOMPARE(whileOpen, atOpen);
        QCOMPARE(run.prompts.Messages().size(), 1);
        QVERIFY(!run.state.EvaluationMessageOpen());
        if (!failure)
            return; // the run ended with its check
        // Closed: the failed run tries again as before.
        run.Ticks(1);
        // After the box is closed, one more tick brings exactly one new request.
        QTRY_COMPARE(Requests(), atOpen + 1);
    }

    void trayPressEndsTheAutostartRun()
    {
        Serve(CannedReply::Page(WorkedExample()));
        Run run(QStringLiteral("/AUTOSTART"));
        run.Ticks(3);
        // A tray click ends the autostart run and shows the window.
        run.Ui().Desktop().Tray().OnActivated(QSystemTrayIcon::Trigger);
        QVERIFY(!run.state.AutostartRun());
        QVERIFY(run.form->isVisible());
        // Counting restarts here, so only queries after the tray press are measured, and 40 online
        // ticks bring none.
        run.probe.ResetQueryCount();
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        run.Ticks(40);
        QCOMPARE(run.probe.QueryCount(), 0);
        QTest::qWait(50);
        QCOMPARE(Requests(), 0);
    }

    void autostopEndsTheProgramAfterTheWarning_data()
    {
        QTest::addColumn<bool>("withTray");
        QTest::newRow("with a notification area") << true;
        // The window waits minimized and is restored for the warning.
        QTest::newRow("without a notification area") << false;
    }
    void autostopEndsTheProgramAfterTheWarning()
    {
        QFETCH(bool, withTray);
        SaveAppSetting(QStringLiteral("AutoUnload"), 1);
        Serve(CannedReply::Page(WorkedExample()), QStringLiteral("1300"));
        // The second argument chooses whether a notification area exists.
        Run run(QStringLiteral("/AUTOSTART"), withTray);
        QTRY_COMPARE(run.form->isMinimized(), !withTray);
        QSignalSpy unloaded(run.form.get(), &Form1::Unloaded);
        bool unloadedBeforeWarningClosed = true;
        // This records whether Unloaded had already fired while the warning was still open.
        run.prompts.whileOpen = [&] { unloadedBeforeWarningClosed = !unloaded.isEmpty(); };
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        run.Ticks(1);
        QTRY_COMPARE(unloaded.size(), 1);
        QCOMPARE(run.prompts.Messages().size(), 1);
        QVERIFY(run.prompts.Messages()[0].text.startsWith(QStringLiteral("Warnung:")));
        QVERIFY(!unloadedBeforeWarningClosed);
        QVERIFY(run.form->IsUnloaded());
        // Unloading removed the tray icon and stopped the ticker.
        QVERIFY(!run.Ui().Desktop().Tray().HasIcon(0));
        QVERIFY(!run.Ui().Ticker().isActive());
    }

    // The limit field as it reads when the page has arrived counts: an edit made while the
    // check runs decides the chart's limit line and the warning.
    void limitEditedDuringTheCheckCounts()
    {
        // Slow delivery with 50 ms pauses keeps the page arriving long enough for the limit edit
        // to land during the transfer.
        CannedReply slow = CannedReply::Page(WorkedExample());
        slow.delivery = CannedReply::Delivery::Slow;
        slow.pauseMs = 50;
        Serve(slow); // with a limit that gives no warning
        Run run;
        run.form->Btn_Click(CheckButton);
        // Waiting for the request first makes sure the edit comes after the check started.
        QTRY_COMPARE(Requests(), 1);
        run.Ui().PropTB(LimitField)->setText(QStringLiteral("1300"));
        // The slowly delivered page can take a while, hence the 20 second time-out.
        QTRY_COMPARE_WITH_TIMEOUT(run.prompts.Messages().size(), 1, 20000);
        QVERIFY2(run.prompts.Messages()[0].text.contains(QStringLiteral("1300 MB")),
            qPrintable(run.prompts.Messages()[0].text));
        // The chart's limit line uses the edited value as well.
        QCOMPARE(run.Ui().MyChart()->Limit(), 1300.0f);
    }

    void closeBoxHidesWithoutQuestion()
    {
        ServeStalled();
        Run run {QString()};
        run.Ui().Btn(CheckButton)->click();
        QVERIFY(run.Ui().Query().StillExecuting());
        // The close box only hides the window: no question is asked, nothing unloads, and the
        // transfer and tray icon remain.
        run.form->close(); // the close box
        QVERIFY(!run.form->isVisible());
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.prompts.shown.isEmpty());
        QVERIFY(run.Ui().Query().StillExecuting());
        QVERIFY(run.Ui().Desktop().Tray().HasIcon(0));
        // The default of -1 marks an unwritten _Width, so a different value means closing stored
        // the window size.
        QVERIFY(GetAppSetting(QStringLiteral("_Width"), -1) != QStringLiteral("-1"));
    }

    void endAsksWhileATransferRuns()
    {
        ServeStalled();
        Run run {QString()};
        run.Ui().Btn(CheckButton)->click();
        QVERIFY(run.Ui().Query().StillExecuting());

        // With No as the answer, the question appears with Yes and No buttons and nothing ends.
        run.prompts.answers = {Prompts::Answer::No};
        run.Ui().Btn(EndButton)->click();
        QCOMPARE(run.prompts.Messages().size(), 1);
        QCOMPARE(run.prompts.Messages()[0].text, kQuestion);
        QCOMPARE(run.prompts.Messages()[0].icon, Prompts::Icon::Question);
        QCOMPARE(run.prompts.Messages()[0].buttons, Prompts::Buttons::YesNo);
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.form->isVisible());
        QVERIFY(run.Ui().Query().StillExecuting());
        QVERIFY(run.Ui().Desktop().Tray().HasIcon(0));

        // With Yes, the form unloads, the query stops, the tray icon is removed and the tray is no
        // longer hooked.
        run.prompts.answers = {Prompts::Answer::Yes};
        run.Ui().Btn(EndButton)->click();
        QVERIFY(run.form->IsUnloaded());
        QVERIFY(!run.Ui().Query().StillExecuting());
        QVERIFY(!run.Ui().Desktop().Tray().HasIcon(0));
        QVERIFY(!run.Ui().Desktop().Tray().IsHooked());
    }

    void sessionEndAsksWhileATransferRuns()
    {
        ServeStalled();
        Run run {QString()};
        run.Ui().Btn(CheckButton)->click();
        run.form->hide(); // in the notification area, as usual at logout
        run.prompts.answers = {Prompts::Answer::No};
        // SessionEnding returns false when the question is answered No, and true once Yes lets the
        // form unload.
        QVERIFY(!run.Ui().Desktop().SessionEnding(true));
        QCOMPARE(run.prompts.Messages().size(), 1);
        QCOMPARE(run.prompts.Messages()[0].text, kQuestion);
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.Ui().Query().StillExecuting());

        run.prompts.answers = {Prompts::Answer::Yes};
        QVERIFY(run.Ui().Desktop().SessionEnding(true));
        QVERIFY(run.form->IsUnloaded());
        QVERIFY(!run.Ui().Query().StillExecuting());
        QVERIFY(!run.Ui().Desktop().Tray().HasIcon(0));
    }

    void endWithoutTransferDoesNotAsk()
    {
        Run run {QString()};
        QSignalSpy unloaded(run.form.get(), &Form1::Unloaded);
        // With no transfer running, End unloads at once, emits Unloaded once and leaves nothing
        // keeping the program.
        run.Ui().Btn(EndButton)->click();
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(run.prompts.shown.isEmpty());
        QVERIFY(!OtherWindowKeepsProgram(*run.form));
    }

    void openAboutDialogOutlivesTheMainWindow()
    {
        Run run {QString()};
        run.Ui().Btn(InfoButton)->click();
        QVERIFY(OpenAboutDialog() != nullptr);
        run.Ui().Btn(EndButton)->click();
        QVERIFY(run.form->IsUnloaded());
        // The open About dialog keeps the program after the main window unloaded; closing it and
        // processing events releases that hold.
        QVERIFY(OtherWindowKeepsProgram(*run.form));
        OpenAboutDialog()->close();
        QCoreApplication::processEvents();
        QVERIFY(!OtherWindowKeepsProgram(*run.form));
    }

    void minimizedWindowGetsNoLayoutPass()
    {
        Run run {QString()};
        Form1& form = *run.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Frame1's width before minimizing is the reference for the resize below.
        const int chartPaneWidth = Probe(form).Frame1()->width();
        form.showMinimized();
        QTRY_VERIFY(form.isMinimized());
        // A resize while minimized must not reach the layout, so Frame1 keeps its width.
        form.resize(form.width() + 100, form.height() + 60);
        QCoreApplication::processEvents();
        QCOMPARE(Probe(form).Frame1()->width(), chartPaneWidth);
        form.showNormal();
        // Restoring applies the pending resize: the chart pane grows by the full 100 pixels and
        // the no-data label is centred again.
        QTRY_COMPARE(Probe(form).Frame1()->width(), chartPaneWidth + 100);
        QVERIFY(qAbs(Probe(form).Label1()->geometry().center().x()
                    - Probe(form).Layer()->rect().center().x())
            <= 1);
    }

    void trayTooltip()
    {
        Run run {QString()};
        // The tray tooltip has a blank at each end.
        QCOMPARE(run.Ui().Desktop().Tray().ToolTip(0),
            QStringLiteral(" Quorvane: Klicken für Dialog ... "));
    }
};

QUORVANE_TEST_MAIN(TestForm1Lifecycle, QApplication)
#include "test_form1_lifecycle.moc"
