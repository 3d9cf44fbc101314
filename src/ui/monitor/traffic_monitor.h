#pragma once

#include "core/history/notification_key.h"
#include "store/history_store.h"

#include <QIcon>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class DesktopNotifier;
class HistoryKeeper;
class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;
class RecheckScheduler;
class TrafficChart;
class TrafficQuery;
class TrayIcon;
class TrayMenu;
struct HistoryReview;
class ProgramState;
struct TrafficOutcome;

// What the main window lends the watch.
struct TrafficMonitorHost
{
    QWidget* window = nullptr;
    ProgramState* state = nullptr;
    TrafficQuery* query = nullptr;
    TrayIcon* tray = nullptr;
    QStatusBar* statusBar = nullptr;
    TrafficChart* chart = nullptr;
    std::function<QString()> domainField;
    std::function<bool()> online; // ConnectionDescription says online
    std::function<bool()> ready; // start-up is complete and the window not unloaded
    std::function<bool()> credentialsComplete;
    std::function<void()> showWindow; // what a press on the tray icon does
    std::function<void()> checkNow; // what "&Prüfen" does
    std::function<void()> end; // what "&Ende" does
    std::function<void(const QString&)> showStatus; // the status line
};

// The window as a monitor: keeps the history of its checks, shows the month-end forecast (in
// the chart, under its title, as a note in the status line), the state in the tray icon's
// tooltip and a warning variant of the icon, gives a desktop notification when a check that
// ran hidden finds the month near or heading over the limit, re-checks at the chosen interval
// and offers all this in the tray icon's menu, or, without a tray, in a small button at the
// right end of the status line. Nothing of it shows before the first check.
class TrafficMonitor : public QObject
{
    Q_OBJECT
public:
    explicit TrafficMonitor(TrafficMonitorHost host, QObject* parent = nullptr);
    ~TrafficMonitor() override;

    // Called with each outcome before ApplyTrafficOutcome (chart, warning, auto-stop), so
    // that a notification goes out before the warning box holds everything up, and while it
    // is still known that the window was hidden.
    void TakeOutcome(const TrafficOutcome& outcome);
    // The window was unloaded: no more re-checks, no menu.
    void Stop();

    TrayMenu& Menu() const { return *m_menu; }
    RecheckScheduler& Scheduler() const { return *m_scheduler; }
    HistoryKeeper& Keeper() const { return *m_keeper; }
    DesktopNotifier& Notifier() const { return *m_notifier; }
    QLabel* ForecastNote() const { return m_forecastNote; }
    QToolButton* IntervalButton() const { return m_intervalButton; }
    // Whether the tray icon shows its warning variant.
    bool Warning() const { return m_warning; }

    // Tests: the history's file, and the clock of the history and the re-checks.
    void UseHistory(const QString& path, HistoryClock clock);

private:
    void ChooseHours(int hours);
    void ShowHours(int hours);
    void ShowState(const HistoryReview& review, float current, float limit);
    void NotifyHidden(const HistoryReview& review);
    bool Busy() const;

    TrafficMonitorHost m_host;
    std::unique_ptr<HistoryKeeper> m_keeper;
    TrayMenu* m_menu = nullptr;
    RecheckScheduler* m_scheduler = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    QLabel* m_forecastNote = nullptr;
    QToolButton* m_intervalButton = nullptr;
    QSet<QString> m_notifying; // notifications on their way, not to be given twice meanwhile
    QIcon m_warningIcon; // made at the first warning
    bool m_warning = false;
};
