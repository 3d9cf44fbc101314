/*
 * Ties the tray menu, the re-check scheduler, the desktop notifier and the history keeper to the
 * host's callbacks. Each evaluated outcome passes through TakeOutcome: the keeper's Review, then
 * ShowState for the chart, the status note, the tray tooltip and the icon, and, when the window
 * was hidden, NotifyHidden. m_notifying holds the keys whose notification still awaits its answer,
 * so that a check finishing before that answer does not give the same notification twice.
 */
#include "ui/monitor/traffic_monitor.h"

#include "core/evaluation/traffic_outcome.h"
#include "core/history/forecast_text.h"
#include "core/settings/settings_keys.h"
#include "core/window/program_state.h"
#include "core/window/recheck_schedule.h"
#include "net/traffic_query.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/tray_icon.h"
#include "ui/desktop/tray_menu.h"
#include "ui/desktop/warning_icon.h"
#include "ui/monitor/desktop_notifier.h"
#include "ui/monitor/history_keeper.h"
#include "ui/monitor/recheck_scheduler.h"
#include "ui/widgets/menu_button.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

TrafficMonitor::TrafficMonitor(TrafficMonitorHost host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_keeper(std::make_unique<HistoryKeeper>())
{
    // Menu choices go to the host; only the interval choice is handled here.
    m_menu = new TrayMenu(this);
    connect(m_menu, &TrayMenu::ShowWindowChosen, this, [this] { m_host.showWindow(); });
    connect(m_menu, &TrayMenu::CheckNowChosen, this, [this] { m_host.checkNow(); });
    connect(m_menu, &TrayMenu::EndChosen, this, [this] { m_host.end(); });
    connect(m_menu, &TrayMenu::HoursChosen, this, &TrafficMonitor::ChooseHours);
    // The check entry's state is worked out each time the menu opens, so it needs no update when
    // the fields or a running check change.
    connect(m_menu, &TrayMenu::AboutToShow, this, [this] {
        m_menu->SetCheckEnabled(
            m_host.ready() && m_host.credentialsComplete() && !m_host.query->StillExecuting());
    });
    m_host.tray->SetContextMenu(m_menu->Menu());

    // Online and start go to the host, busy to Busy; the empty clock leaves the scheduler on the
    // system clock.
    m_scheduler = new RecheckScheduler({
                                           [this] { return m_host.online(); },
                                           [this] { return Busy(); },
                                           [this] { m_host.checkNow(); },
                                           {},
                                       },
        this);
    // Every check the query starts, whoever asked for it, restarts the interval.
    connect(m_host.query, &TrafficQuery::Started, m_scheduler, &RecheckScheduler::CheckStarted);

    // The fallback returns false without a notification area, so the notifier reports the message
    // as not shown and its keys stay due.
    m_notifier = new DesktopNotifier(
        [this](const QString& summary, const QString& body) {
            // Without a notification area the balloon shows nothing.
            return m_host.tray->Available() && m_host.tray->ShowMessage(kTrayIconId, summary, body);
        },
        this);
    connect(m_notifier, &DesktopNotifier::Chosen, this, [this] { m_host.showWindow(); });

    // The status line's right end: the forecast's note, and the interval where the desktop
    // has no tray. Both hidden until needed, so the window looks as it always did.
    m_forecastNote = new QLabel(m_host.statusBar);
    m_forecastNote->setTextFormat(Qt::PlainText);
    m_host.statusBar->addPermanentWidget(m_forecastNote);
    m_forecastNote->hide();
    m_intervalButton = new MenuButton(m_host.statusBar);
    m_intervalButton->setMenu(m_menu->IntervalMenu());
    m_intervalButton->setToolTip(QStringLiteral("Automatisch prüfen alle N Stunden"));
    m_host.statusBar->addPermanentWidget(m_intervalButton);
    // The button offers the interval while there is no tray menu to choose it from, and follows
    // AvailabilityChanged.
    m_intervalButton->setVisible(!m_host.tray->Available());
    connect(m_host.tray, &TrayIcon::AvailabilityChanged, m_intervalButton,
        [this](bool available) { m_intervalButton->setVisible(!available); });

    // The stored interval goes to the menu and the button first, then to the scheduler, which
    // looks at the clock at once.
    const int hours = RecheckHoursFromText(StoredSetting(Setting::RecheckHours));
    ShowHours(hours);
    m_scheduler->SetHours(hours);
}

TrafficMonitor::~TrafficMonitor() = default;

void TrafficMonitor::UseHistory(const QString& path, HistoryClock clock)
{
    // A new keeper starts with an empty per-run set; the scheduler takes the same clock and counts
    // afresh from its now.
    m_keeper = std::make_unique<HistoryKeeper>(path, clock);
    m_scheduler->SetClock(clock);
}

// Not ready counts as busy, so no automatic check starts before the host is ready.
bool TrafficMonitor::Busy() const
{
    // Any modal dialog counts too: a check's boxes must not stack on the proxy dialog or the
    // closing question.
    return !m_host.ready() || m_host.query->StillExecuting()
        || m_host.state->EvaluationMessageOpen() || QApplication::activeModalWidget() != nullptr;
}

void TrafficMonitor::ChooseHours(int hours)
{
    StoreSetting(Setting::RecheckHours, hours);
    ShowHours(hours);
    m_scheduler->SetHours(hours);
}

void TrafficMonitor::ShowHours(int hours)
{
    m_menu->SetHours(hours);
    // The button shows the menu's Hours(), what the menu took, not the argument.
    m_intervalButton->setText(
        QStringLiteral("Automatisch prüfen: ") + RecheckChoiceText(m_menu->Hours()));
}

void TrafficMonitor::Stop()
{
    // Zero hours turns the re-checks off, and the tray loses its menu.
    m_scheduler->SetHours(0);
    m_host.tray->SetContextMenu(nullptr);
}

void TrafficMonitor::TakeOutcome(const TrafficOutcome& outcome)
{
    // Unevaluated outcomes, and checks that give no sample, leave the chart, the tray and the
    // status line untouched.
    if (!outcome.evaluated)
        return;
    // Hidden (in the tray, or minimized for want of one) before ApplyTrafficOutcome may show
    // the window for its warning.
    const bool hidden = !m_host.window->isVisible() || m_host.window->isMinimized();
    const HistoryReview review = m_keeper->Review(outcome, m_host.domainField());
    if (!review.sample)
        return;
    if (!review.historyReport.isEmpty())
        m_host.showStatus(review.historyReport);
    ShowState(review, outcome.currentTraffic, outcome.limit);
    if (hidden)
        NotifyHidden(review);
}

void TrafficMonitor::ShowState(const HistoryReview& review, float current, float limit)
{
    // The chart gets a total only when the forecast has one.
    m_host.chart->ShowForecast(
        review.forecast.available() ? std::optional<double>(review.forecast.total) : std::nullopt,
        review.line);
    m_forecastNote->setText(review.note);
    m_forecastNote->setVisible(!review.note.isEmpty());

    m_host.tray->SetToolTip(kTrayIconId, TrayStateText(current, limit));
    const bool warning = review.nearLimit || review.forecastOverLimit;
    // The tray icon changes only when the warning state flips; the warning icon is made once from
    // the window icon and kept.
    if (warning != m_warning) {
        m_warning = warning;
        if (warning && m_warningIcon.isNull())
            m_warningIcon = WarningIcon(m_host.window->windowIcon());
        m_host.tray->SetIcon(kTrayIconId, warning ? m_warningIcon : m_host.window->windowIcon());
    }
}

void TrafficMonitor::NotifyHidden(const HistoryReview& review)
{
    // Keyed by the month the figures belong to, so that a page still showing last month
    // cannot use up this month's notification.
    const QString month = NotificationMonth(review.forecast.pageMonth);
    QList<NotificationKey> due;
    for (const auto& [condition, holds] :
        {std::pair {NotificationCondition::LimitWarning, review.nearLimit},
            std::pair {NotificationCondition::ForecastOverLimit, review.forecastOverLimit}}) {
        const NotificationKey key {review.sample->domain, month, condition};
        const QString name = NotificationKeyText(key);
        // A condition is due when it holds, awaits no answer, and the keeper has not recorded it,
        // in this run or in the file.
        if (holds && !m_notifying.contains(name) && m_keeper->NotificationDue(key)) {
            due.append(key);
            m_notifying.insert(name);
        }
    }
    if (due.isEmpty())
        return;

    // One notification says all that is new; the heading names the gravest.
    DesktopNotification notification;
    notification.critical = review.atLimit;
    // The exceeded heading wins; otherwise the first due key decides, and LimitWarning comes
    // first, so with both due and the limit not passed the warning heading is used.
    if (review.overLimit)
        notification.summary = LimitExceededHeading(review.sample->traffic, review.limit);
    else if (due.constFirst().condition == NotificationCondition::LimitWarning)
        notification.summary = LimitWarningHeading();
    else
        notification.summary = ForecastOverLimitHeading();
    notification.body
        = review.note.isEmpty() ? review.line : review.note + QLatin1Char('\n') + review.line;
    // Remembered once it was shown; one that reached no one is given again at the next check.
    m_notifier->Notify(notification, [this, due](bool shown) {
        // Every key loses its in-flight mark; only a shown notification is recorded, so one that
        // was not shown is due again at the next check.
        for (const NotificationKey& key : due) {
            m_notifying.remove(NotificationKeyText(key));
            if (!shown)
                continue;
            const NotificationRecord record = m_keeper->RecordNotification(key);
            if (!record.historyReport.isEmpty())
                m_host.showStatus(record.historyReport);
        }
    });
}
