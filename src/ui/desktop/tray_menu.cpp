/*
 * Builds the tray icon's context menu and turns its actions into signals: show or hide the window,
 * check now, end, and a choice of recheck interval. The interval entries form an exclusive group
 * keyed by hours, with 0 first, and SetHours keeps the check mark and the submenu title in step.
 * Before each opening the menu reads the followed window's state to label and route the show
 * entry.
 */
#include "ui/desktop/tray_menu.h"

#include "core/window/recheck_schedule.h"

#include <QActionGroup>
#include <QMenu>
#include <QWidget>

TrayMenu::TrayMenu(QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_show = m_menu->addAction(QStringLiteral("&Fenster anzeigen"));
    m_check = m_menu->addAction(QStringLiteral("&Jetzt prüfen"));
    m_intervalMenu = m_menu->addMenu(QString());
    m_menu->addSeparator();
    m_end = m_menu->addAction(QStringLiteral("&Ende"));
    // What a press on the icon does is the default.
    m_menu->setDefaultAction(m_show);

    auto* group = new QActionGroup(m_intervalMenu);
    group->setExclusive(true);
    // 0 comes first and is the fallback SetHours uses for hours without an entry.
    QList<int> choices {0};
    for (const int hours : kRecheckHoursOffered)
        choices.append(hours);
    for (const int hours : choices) {
        QAction* action = m_intervalMenu->addAction(RecheckChoiceText(hours));
        action->setCheckable(true);
        action->setActionGroup(group);
        m_intervals.emplace(hours, action);
        connect(action, &QAction::triggered, this, [this, hours] {
            SetHours(hours);
            Q_EMIT HoursChosen(hours);
        });
    }
    SetHours(0);

    connect(m_show, &QAction::triggered, this, [this] {
        // m_windowShown is set at each opening, so the entry does what its label said then.
        if (m_windowShown)
            Q_EMIT HideWindowChosen();
        else
            Q_EMIT ShowWindowChosen();
    });
    connect(m_check, &QAction::triggered, this, &TrayMenu::CheckNowChosen);
    connect(m_end, &QAction::triggered, this, &TrayMenu::EndChosen);
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        // A window that is null, hidden or minimized counts as not shown.
        m_windowShown = m_window && m_window->isVisible() && !m_window->isMinimized();
        m_show->setText(m_windowShown ? QStringLiteral("&Fenster ausblenden")
                                      : QStringLiteral("&Fenster anzeigen"));
        Q_EMIT AboutToShow();
    });
}

void TrayMenu::FollowWindow(QWidget* window)
{
    m_window = window;
}

TrayMenu::~TrayMenu() = default;

QAction* TrayMenu::IntervalAction(int hours) const
{
    const auto found = m_intervals.find(hours);
    return found == m_intervals.end() ? nullptr : found->second;
}

void TrayMenu::SetHours(int hours)
{
    QAction* action = IntervalAction(hours);
    // Example: 5 hours with no such entry falls back to 0, whose entry always exists, so action is
    // never null here.
    if (!action)
        action = IntervalAction(hours = 0);
    m_hours = hours;
    action->setChecked(true);
    m_intervalMenu->setTitle(QStringLiteral("&Automatisch prüfen: ") + RecheckChoiceText(hours));
}

void TrayMenu::SetCheckEnabled(bool enabled)
{
    m_check->setEnabled(enabled);
}
