#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "net/traffic_query.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/test_files.h"
#include "ui/desktop_presence.h"
#include "ui/tray_icon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");

} // namespace

// The window on desktops as they are: with or without a notification area, and at the end of
// the session.
class TestDesktopPresence : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> m_server;

    void ServeStalled()
    {
        CannedReply stall = CannedReply::Page(TestDataFile(QStringLiteral("worked_example.html")));
        stall.delivery = CannedReply::Delivery::Stall;
        m_server->SetReply("/logs/traffic.html", stall);
        Form1Run::StoreFields(m_server->Authority(), QStringLiteral("100000"), kLogin, kPassword);
    }
    static void SetTray(Form1Run& run, bool available)
    {
        run.trayAvailable = available;
        run.form->Desktop().Tray().SetAvailabilityCheck([&run] { return run.trayAvailable; });
    }

private Q_SLOTS:
    void init()
    {
        Form1Run::ForgetEverything();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->RequireCredentials(kLogin, kPassword);
        QVERIFY(m_server->Listen());
    }
    void cleanup() { m_server.reset(); }

    void withoutTrayHidingMinimizes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ausblenden") << QStringLiteral("button");
        QTest::newRow("close box") << QStringLiteral("close");
        QTest::newRow("autostart run") << QStringLiteral("autostart");
    }
    void withoutTrayHidingMinimizes()
    {
        QFETCH(QString, how);
        ServeStalled();
        Form1Run run(
            how == QLatin1String("autostart") ? QStringLiteral("/AUTOSTART") : QString(), false);
        if (how == QLatin1String("button"))
            run.form->Btn(HideButton)->click();
        else if (how == QLatin1String("close"))
            run.form->close();
        // Still on screen, minimized to the task bar, and still running.
        QVERIFY(run.form->isVisible());
        QTRY_VERIFY(run.form->isMinimized());
        QVERIFY(!run.form->IsUnloaded());
    }

    void trayAppearingLaterTakesTheWindow()
    {
        ServeStalled();
        Form1Run run(QStringLiteral("/AUTOSTART"), false);
        QTRY_VERIFY(run.form->isMinimized());
        SetTray(run, true); // the panel has started
        QVERIFY(!run.form->isVisible());
        QVERIFY(run.form->Desktop().Tray().HasIcon(0));
        QVERIFY(run.state.AutostartRun); // still waiting to check by itself

        run.form->Desktop().TrayIconAction();
        QVERIFY(run.form->isVisible());
        QTRY_VERIFY(!run.form->isMinimized());
        QVERIFY(!run.state.AutostartRun);
    }

    void restoringFromTheTaskBarEndsTheAutostartRun()
    {
        ServeStalled();
        Form1Run run(QStringLiteral("/AUTOSTART"), false);
        QTRY_VERIFY(run.form->isMinimized());
        QVERIFY(run.state.AutostartRun);
        run.form->showNormal();
        QTRY_VERIFY(!run.state.AutostartRun);
    }

    void trayGoingAwayLeavesAWayBack()
    {
        Form1Run run;
        run.form->Btn(HideButton)->click();
        QVERIFY(!run.form->isVisible());
        SetTray(run, false);
        QVERIFY(run.form->isVisible());
        QTRY_VERIFY(run.form->isMinimized());
    }

    void sessionRequestOnlyAsks()
    {
        ServeStalled();
        Form1Run run;
        run.form->Btn(CheckButton)->click();
        QVERIFY(run.form->Query().StillExecuting());
        run.form->move(40, 60);

        // No: the logout is to be cancelled.
        run.prompts.answers = {Prompts::Answer::No};
        QVERIFY(!run.form->Desktop().AskBeforeSessionEnd(true));
        // Yes, a checkpoint, or a logout that is cancelled later: nothing has ended yet.
        run.prompts.answers = {Prompts::Answer::Yes};
        QVERIFY(run.form->Desktop().AskBeforeSessionEnd(true));
        QCOMPARE(run.prompts.Messages().size(), 2);
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.form->Query().StillExecuting());
        QVERIFY(run.form->Desktop().Tray().HasIcon(0));
        QCOMPARE(StoredSetting(Setting::Left), QString::number(run.form->frameGeometry().x() * 15));

        // The application really quits: unloaded without a further question.
        run.form->move(80, 90);
        run.form->Desktop().ApplicationQuitting();
        QCOMPARE(run.prompts.Messages().size(), 2);
        QVERIFY(run.form->IsUnloaded());
        QVERIFY(!run.form->Query().StillExecuting());
        QVERIFY(!run.form->Desktop().Tray().HasIcon(0));
        QCOMPARE(StoredSetting(Setting::Left), QString::number(run.form->frameGeometry().x() * 15));
    }
};

QUORVANE_TEST_MAIN(TestDesktopPresence, QApplication)
#include "test_desktop_presence.moc"
