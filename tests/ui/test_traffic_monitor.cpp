// The window as a monitor, on real SQLite files in a temporary folder and a loopback server:
// nothing new before the first check, the history and forecast after it, the notification of a
// hidden check once per month, a history that fails, the tray menu and the re-checks.
#include "core/history/forecast_text.h"
#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "store/history_file_path.h"
#include "store/history_store.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/statistics_server.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/tray_icon.h"
#include "ui/desktop/tray_menu.h"
#include "ui/desktop/warning_icon.h"
#include "ui/monitor/desktop_notifier.h"
#include "ui/monitor/history_keeper.h"
#include "ui/monitor/recheck_scheduler.h"
#include "ui/monitor/traffic_monitor.h"
#include "ui/window/form1.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");
const QString kFirstToolTip = QStringLiteral(" Quorvane: Klicken für Dialog ... ");
constexpr double kJune = 1234.56; // the worked example's current month

QDateTime Local(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toUTC();
}

QStringList ActionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

class TestTrafficMonitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QDateTime m_now;

    QString HistoryPath() const { return m_dir->filePath(QStringLiteral("history.sqlite")); }
    // The worked example with its current month named as the clock's month, or as `month`.
    void Serve(const QString& limit, const QByteArray& month = "Dezember 2026")
    {
        m_server->SetReply("/logs/traffic.html",
            CannedReply::Page(TestDataFile("worked_example.html").replace("Juni 2004", month)));
        Form1Run::StoreFields(m_server->Authority(), limit, kLogin, kPassword);
    }
    void UseHistory(Form1Run& run, const QString& path = QString())
    {
        run.Ui().Monitor().UseHistory(
            path.isEmpty() ? HistoryPath() : path, [this] { return m_now; });
    }
    static bool Check(Form1Run& run)
    {
        QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
        run.form->StartTrafficQuery();
        return evaluated.wait(10000);
    }
    int StoredSamples()
    {
        HistoryStore store(HistoryPath());
        return int(store.ReadSamples(m_server->Authority()).samples.size());
    }

private Q_SLOTS:
    void init()
    {
        Form1Run::ForgetEverything();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_now = Local(2026, 12, 15, 12);
        m_server = StatisticsServer(kLogin, kPassword);
        QVERIFY(m_server);
    }
    void cleanup()
    {
        m_server.reset();
        m_dir.reset();
    }

    // Until the first check the window, the tray and the disk are as they always were.
    void firstStartLooksAsBefore()
    {
        QFile::remove(HistoryFilePath());
        Form1Run run;
        QVERIFY(run.loaded);
        TrafficMonitor& monitor = run.Ui().Monitor();
        QVERIFY(!monitor.Keeper().Opened());
        QVERIFY(!QFile::exists(HistoryFilePath()));
        QVERIFY(monitor.ForecastNote()->isHidden());
        QVERIFY(monitor.IntervalButton()->isHidden());
        QCOMPARE(run.Ui().Desktop().Tray().ToolTip(0), kFirstToolTip);
        QVERIFY(!monitor.Warning());
        QVERIFY(run.Ui().MyChart()->ForecastText().isEmpty());
        // Re-checks are off.
        QCOMPARE(monitor.Scheduler().Hours(), 0);
        QVERIFY(!monitor.Scheduler().NextLook().isValid());

        // The tray icon carries the menu.
        auto* icon = run.Ui().Desktop().Tray().findChild<QSystemTrayIcon*>();
        QVERIFY(icon);
        QCOMPARE(icon->contextMenu(), monitor.Menu().Menu());
        QCOMPARE(ActionTexts(monitor.Menu().Menu()),
            (QStringList {
                "&Fenster anzeigen", "&Jetzt prüfen", "&Automatisch prüfen: Aus", "", "&Ende"}));
        QCOMPARE(ActionTexts(monitor.Menu().IntervalMenu()),
            (QStringList {"Aus", "Jede Stunde", "Alle 3 Stunden", "Alle 6 Stunden",
                "Alle 12 Stunden", "Alle 24 Stunden"}));
        QVERIFY(monitor.Menu().IntervalAction(0)->isChecked());
    }

    // Without a notification area the interval is set from a small button at the status
    // line's right end; it goes when a tray appears.
    void withoutTrayTheWindowOffersTheInterval()
    {
        Form1Run run(QString(), false);
        QToolButton* button = run.Ui().Monitor().IntervalButton();
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("Automatisch prüfen: Aus"));
        QCOMPARE(button->menu(), run.Ui().Monitor().Menu().IntervalMenu());
        run.Ui().Monitor().Menu().IntervalAction(12)->trigger();
        QCOMPARE(button->text(), QStringLiteral("Automatisch prüfen: Alle 12 Stunden"));
        QCOMPARE(run.Ui().Monitor().Menu().IntervalMenu()->title(),
            QStringLiteral("&Automatisch prüfen: Alle 12 Stunden"));
        QCOMPARE(StoredSetting(Setting::RecheckHours), QStringLiteral("12"));

        run.trayAvailable = true;
        run.Ui().Desktop().Tray().SetAvailabilityCheck([] { return true; });
        QVERIFY(button->isHidden());
    }

    void checkShowsHistoryAndForecast_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("boxes");
        // 15 December noon: 14.5 of 31 days gone, so 1234.56 MB make about 2639 MB.
        QTest::newRow("far below") << "100000" << false << false << 0;
        QTest::newRow("forecast over the limit") << "2000" << true << true << 0;
        QTest::newRow("over 90 %") << "1300" << true << true << 1;
    }

    void checkShowsHistoryAndForecast()
    {
        QFETCH(QString, limit);
        QFETCH(bool, passes);
        QFETCH(bool, warning);
        QFETCH(int, boxes);
        Serve(limit);
        Form1Run run;
        UseHistory(run);
        QVERIFY(Check(run));

        QCOMPARE(StoredSamples(), 1);
        TrafficChart* chart = run.Ui().MyChart();
        QVERIFY(chart->ForecastTotal());
        QVERIFY(qAbs(*chart->ForecastTotal() - kJune / (14.5 / 31)) < 0.5);
        QVERIFY2(chart->ForecastText().startsWith("Dezember: 1.234,6 von "),
            qPrintable(chart->ForecastText()));
        QVERIFY(chart->ForecastText().endsWith(", Prognose 2.639 MB"));
        QVERIFY(chart->Chart2D()->title().contains(chart->ForecastText()));
        QVERIFY(chart->ForecastOutline() && chart->ForecastOutline()->isVisible());

        QLabel* note = run.Ui().Monitor().ForecastNote();
        QCOMPARE(!note->isHidden(), passes);
        if (passes)
            QVERIFY2(note->text().startsWith("Prognose überschreitet das Limit am ")
                    && note->text().endsWith(".12."),
                qPrintable(note->text()));
        QCOMPARE(run.Ui().Monitor().Warning(), warning);
        QCOMPARE(run.Ui().Desktop().Tray().ToolTip(0), TrayStateText(kJune, limit.toDouble()));
        QCOMPARE(int(run.prompts.shown.size()), boxes);
        // The box is the 90 % warning.
        if (boxes)
            QVERIFY(run.prompts.shown[0].text.startsWith("Warnung:"));
    }

    // Early in December the page may still show November's total: no forecast, no outline,
    // a note that says why; the 90 % notification of those figures is November's, so that
    // December's still comes.
    void laggingPageGivesNoForecast()
    {
        m_now = Local(2026, 12, 2, 7);
        Serve(QStringLiteral("1300"), "November 2026");
        {
            Form1Run run(QStringLiteral("/AUTOSTART"));
            UseHistory(run);
            QVERIFY(!run.form->isVisible());
            QSignalSpy delivered(&run.Ui().Monitor().Notifier(), &DesktopNotifier::Delivered);
            QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
            run.probe.GoOnline(QStringLiteral("Mein Provider"));
            run.Ticks(1);
            QVERIFY(evaluated.wait(10000));
            QTest::qWait(100);
            QCOMPARE(int(delivered.size()), 1); // 90 % only, no forecast

            TrafficChart* chart = run.Ui().MyChart();
            QVERIFY(!chart->ForecastTotal());
            QVERIFY(!chart->ForecastOutline() || !chart->ForecastOutline()->isVisible());
            QCOMPARE(
                chart->ForecastText(), QStringLiteral("November: 1.234,6 von 1.300 MB (95,0 %)"));
            QLabel* note = run.Ui().Monitor().ForecastNote();
            QVERIFY(!note->isHidden());
            QCOMPARE(note->text(),
                QStringLiteral("Keine Prognose: Die Seite zeigt den laufenden Monat (Dezember "
                               "2026) noch nicht."));
        }
        HistoryStore store(HistoryPath());
        QVERIFY(store.NotificationGiven({m_server->Authority(), QStringLiteral("2026-11"),
            NotificationCondition::LimitWarning}));
        QVERIFY(!store.NotificationGiven({m_server->Authority(), QStringLiteral("2026-12"),
            NotificationCondition::LimitWarning}));
        QVERIFY(!store.NotificationGiven({m_server->Authority(), QStringLiteral("2026-12"),
            NotificationCondition::ForecastOverLimit}));
    }

    // A check while the window is hidden notifies once per month, domain and condition,
    // across runs, in one notification for all that is new; the warning box still comes. A
    // shown window does not notify.
    void hiddenChecksNotifyOncePerMonth()
    {
        Serve(QStringLiteral("1300"));
        const auto hiddenRun = [this](int expected, bool tray = true) {
            Form1Run run(QStringLiteral("/AUTOSTART"), tray);
            UseHistory(run);
            QVERIFY(!run.form->isVisible() || !tray);
            QSignalSpy delivered(&run.Ui().Monitor().Notifier(), &DesktopNotifier::Delivered);
            QSignalSpy undelivered(&run.Ui().Monitor().Notifier(), &DesktopNotifier::Undelivered);
            QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
            run.probe.GoOnline(QStringLiteral("Mein Provider"));
            run.Ticks(1);
            QVERIFY(evaluated.wait(10000));
            QTest::qWait(100);
            QCOMPARE(int(delivered.size()), tray ? expected : 0);
            QCOMPARE(int(undelivered.size()), tray ? 0 : expected);
            QCOMPARE(int(run.prompts.shown.size()), 1); // the warning, as always
        };
        // Neither a service nor a tray showed it: not remembered, given at the next check.
        hiddenRun(1, false);
        hiddenRun(1); // 90 % passed and the forecast over the limit, in one
        hiddenRun(0);
        m_now = Local(2027, 1, 5, 9);
        {
            Form1Run shown;
            UseHistory(shown);
            QSignalSpy delivered(&shown.Ui().Monitor().Notifier(), &DesktopNotifier::Delivered);
            QVERIFY(Check(shown));
            QCOMPARE(int(delivered.size()), 0);
        }
        Serve(QStringLiteral("1300"), "Januar 2027");
        hiddenRun(1); // a new month
    }

    // Past the limit the status line says since when, and the notification is urgent.
    void pastTheLimit()
    {
        Serve(QStringLiteral("1200"));
        {
            HistoryStore store(HistoryPath(), [this] { return m_now; });
            for (const int day : {10, 11, 12, 13})
                QVERIFY(store
                            .StoreSample({Local(2026, 12, day, 12), m_server->Authority(),
                                QStringLiteral("dezember 2026"),
                                day >= 12 ? 1210.0 + day : 1100.0 + day, 1200})
                            .ok);
        }
        Form1Run run;
        UseHistory(run);
        QVERIFY(Check(run));
        QLabel* note = run.Ui().Monitor().ForecastNote();
        QCOMPARE(note->text(), QStringLiteral("Limit seit dem 12.12. überschritten"));
        QVERIFY(!note->isHidden());
    }

    // A history that cannot be stored costs the check nothing; the status line says so once.
    void historyThatFailsGoesOn()
    {
        Serve(QStringLiteral("100000"));
        QFile blocker(m_dir->filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Form1Run run;
        UseHistory(run, m_dir->filePath("not-a-folder/history.sqlite"));
        QVERIFY(Check(run));
        QVERIFY(run.Ui().MyChart()->isVisible() || !run.Ui().MyChart()->Rows().isEmpty());
        const QString status = run.Ui().StatusDisplay()->text();
        QVERIFY2(status.contains("Verlauf konnte nicht"), qPrintable(status));
        // The forecast still goes by the day of the month.
        QVERIFY(run.Ui().MyChart()->ForecastText().endsWith(", Prognose 2.639 MB"));

        QVERIFY(Check(run));
        QVERIFY(!run.Ui().StatusDisplay()->text().contains("Verlauf"));
    }

    void trayMenuActions()
    {
        Serve(QStringLiteral("100000"));
        Form1Run run;
        UseHistory(run);
        TrayMenu& menu = run.Ui().Monitor().Menu();
        run.Ui().Desktop().HideWindow();
        run.state.BeginAutostartRun();

        // The right button opens the menu (the platform does that) and shows nothing.
        run.Ui().Desktop().Tray().OnActivated(QSystemTrayIcon::Context);
        QVERIFY(!run.form->isVisible());
        Q_EMIT menu.Menu()->aboutToShow();
        QCOMPARE(menu.ShowAction()->text(), QStringLiteral("&Fenster anzeigen"));
        menu.ShowAction()->trigger();
        QVERIFY(run.form->isVisible());
        QVERIFY(!run.state.AutostartRun());
        // While the window is shown, the same entry hides it again.
        Q_EMIT menu.Menu()->aboutToShow();
        QCOMPARE(menu.ShowAction()->text(), QStringLiteral("&Fenster ausblenden"));
        menu.ShowAction()->trigger();
        QVERIFY(!run.form->isVisible());
        Q_EMIT menu.Menu()->aboutToShow();
        QCOMPARE(menu.ShowAction()->text(), QStringLiteral("&Fenster anzeigen"));

        run.Ui().Desktop().HideWindow();
        QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
        Q_EMIT menu.AboutToShow();
        QVERIFY(menu.CheckAction()->isEnabled());
        menu.CheckAction()->trigger();
        QVERIFY(evaluated.wait(10000));
        QCOMPARE(int(m_server->Requests().size()), 1);

        QSignalSpy unloaded(run.form.get(), &Form1::Unloaded);
        menu.EndAction()->trigger();
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!run.Ui().Monitor().Scheduler().NextLook().isValid());
    }

    // Re-checks at the chosen interval by the injected clock, only online, never while a
    // check's box is open; the choice is kept for the next run.
    void rechecks()
    {
        Serve(QStringLiteral("100000"));
        {
            Form1Run run;
            UseHistory(run);
            RecheckScheduler& scheduler = run.Ui().Monitor().Scheduler();
            run.Ui().Monitor().Menu().IntervalAction(3)->trigger();
            QCOMPARE(StoredSetting(Setting::RecheckHours), QStringLiteral("3"));
            QCOMPARE(scheduler.NextLook(), m_now.addSecs(3 * 3600));

            m_now = m_now.addSecs(3 * 3600);
            scheduler.Look(); // offline
            QCOMPARE(m_server->Requests().size(), 0);
            QCOMPARE(scheduler.NextLook(), m_now.addSecs(60));

            run.probe.GoOnline(QStringLiteral("Mein Provider"));
            run.state.SetEvaluationMessageOpen(true);
            scheduler.Look();
            QCOMPARE(m_server->Requests().size(), 0);
            run.state.SetEvaluationMessageOpen(false);

            QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
            scheduler.Look();
            QVERIFY(evaluated.wait(10000));
            QCOMPARE(m_server->Requests().size(), 1);
            QCOMPARE(scheduler.NextLook(), m_now.addSecs(3 * 3600));
            QCOMPARE(StoredSamples(), 1);

            // A check by hand restarts the count.
            m_now = m_now.addSecs(3600);
            QVERIFY(Check(run));
            QCOMPARE(scheduler.NextLook(), m_now.addSecs(3 * 3600));
        }
        Form1Run next;
        QCOMPARE(next.Ui().Monitor().Scheduler().Hours(), 3);
        QVERIFY(next.Ui().Monitor().Menu().IntervalAction(3)->isChecked());
    }

    // The warning variant is the same drawing with a badge in its lower right quarter.
    void warningIconKeepsTheDrawing()
    {
        QPixmap base(32, 32);
        base.fill(Qt::darkGreen);
        const QImage warned = WarningIcon(QIcon(base)).pixmap(32, 32).toImage();
        QCOMPARE(warned.size(), QSize(32, 32));
        QCOMPARE(warned.pixelColor(2, 2), QColor(Qt::darkGreen));
        QVERIFY(warned.pixelColor(24, 26) != QColor(Qt::darkGreen));
    }
};

QUORVANE_TEST_MAIN(TestTrafficMonitor, QApplication)
#include "test_traffic_monitor.moc"
