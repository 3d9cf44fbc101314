#include "core/program/product.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "net/traffic_query.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/statistics_server.h"
#include "support/test_files.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/tray_icon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");

// Counts the times the per-user store's file is rewritten from its construction on: each
// rewrite puts a new file in its place by a rename (Qt also opens the old one for writing to
// read it under its lock, so writes to the file itself say nothing).
class StoreWrites
{
public:
    StoreWrites()
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        const QFileInfo file(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, kMakerName, kProductName)
                .fileName());
        m_name = QFile::encodeName(file.fileName());
        QDir().mkpath(file.absolutePath());
        inotify_add_watch(m_fd, QFile::encodeName(file.absolutePath()).constData(), IN_MOVED_TO);
    }
    ~StoreWrites() { ::close(m_fd); }
    StoreWrites(const StoreWrites&) = delete;
    StoreWrites& operator=(const StoreWrites&) = delete;

    int Count()
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                return m_count;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && m_name == event->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    QByteArray m_name;
    int m_count = 0;
};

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
        run.Ui().Desktop().Tray().SetAvailabilityCheck([&run] { return run.trayAvailable; });
    }

private Q_SLOTS:
    void init()
    {
        Form1Run::ForgetEverything();
        m_server = StatisticsServer(kLogin, kPassword);
        QVERIFY(m_server);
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
            run.Ui().Btn(HideButton)->click();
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
        QVERIFY(run.Ui().Desktop().Tray().HasIcon(0));
        QVERIFY(run.state.AutostartRun()); // still waiting to check by itself

        run.Ui().Desktop().TrayIconAction();
        QVERIFY(run.form->isVisible());
        QTRY_VERIFY(!run.form->isMinimized());
        QVERIFY(!run.state.AutostartRun());
    }

    void restoringFromTheTaskBarEndsTheAutostartRun()
    {
        ServeStalled();
        Form1Run run(QStringLiteral("/AUTOSTART"), false);
        QTRY_VERIFY(run.form->isMinimized());
        QVERIFY(run.state.AutostartRun());
        run.form->showNormal();
        QTRY_VERIFY(!run.state.AutostartRun());
    }

    void trayGoingAwayLeavesAWayBack()
    {
        Form1Run run;
        run.Ui().Btn(HideButton)->click();
        QVERIFY(!run.form->isVisible());
        SetTray(run, false);
        QVERIFY(run.form->isVisible());
        QTRY_VERIFY(run.form->isMinimized());
    }

    // However the program ends, the per-user store is written once, with the placement the
    // window had; the steps that follow the first save write nothing more.
    void exitWritesTheStoreOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Beenden") << QStringLiteral("button");
        QTest::newRow("termination signal") << QStringLiteral("signal");
        QTest::newRow("end of the session") << QStringLiteral("session");
    }
    void exitWritesTheStoreOnce()
    {
        QFETCH(QString, how);
        Form1Run run;
        run.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.form.get()));
        run.form->move(70, 50);
        run.form->resize(run.form->width() + 30, run.form->height() + 20);
        QApplication::processEvents();
        StoreWrites writes;
        if (how == QLatin1String("button")) {
            run.form->UnloadWindow();
        } else if (how == QLatin1String("session")) {
            QVERIFY(run.Ui().Desktop().AskBeforeSessionEnd(true));
            run.Ui().Desktop().ApplicationQuitting();
        } else {
            run.Ui().Desktop().ApplicationQuitting();
        }
        QVERIFY(run.form->IsUnloaded());
        // What follows at the end of the program: the application quits, the window closes.
        run.Ui().Desktop().ApplicationQuitting();
        run.form->close();
        QApplication::processEvents();
        QCOMPARE(writes.Count(), 1);
        QCOMPARE(StoredSetting(Setting::Left), QString::number(run.form->frameGeometry().x() * 15));
        QCOMPARE(
            StoredSetting(Setting::Width), QString::number(run.form->frameGeometry().width() * 15));
    }

    void sessionRequestOnlyAsks()
    {
        ServeStalled();
        Form1Run run;
        run.Ui().Btn(CheckButton)->click();
        QVERIFY(run.Ui().Query().StillExecuting());
        run.form->move(40, 60);

        // No: the logout is to be cancelled.
        run.prompts.answers = {Prompts::Answer::No};
        QVERIFY(!run.Ui().Desktop().AskBeforeSessionEnd(true));
        // Yes, a checkpoint, or a logout that is cancelled later: nothing has ended yet.
        run.prompts.answers = {Prompts::Answer::Yes};
        QVERIFY(run.Ui().Desktop().AskBeforeSessionEnd(true));
        QCOMPARE(run.prompts.Messages().size(), 2);
        QVERIFY(!run.form->IsUnloaded());
        QVERIFY(run.Ui().Query().StillExecuting());
        QVERIFY(run.Ui().Desktop().Tray().HasIcon(0));
        QCOMPARE(StoredSetting(Setting::Left), QString::number(run.form->frameGeometry().x() * 15));

        // The application really quits: unloaded without a further question.
        run.form->move(80, 90);
        run.Ui().Desktop().ApplicationQuitting();
        QCOMPARE(run.prompts.Messages().size(), 2);
        QVERIFY(run.form->IsUnloaded());
        QVERIFY(!run.Ui().Query().StillExecuting());
        QVERIFY(!run.Ui().Desktop().Tray().HasIcon(0));
        QCOMPARE(StoredSetting(Setting::Left), QString::number(run.form->frameGeometry().x() * 15));
    }
};

QUORVANE_TEST_MAIN(TestDesktopPresence, QApplication)
#include "test_desktop_presence.moc"
