#include "ui/desktop/tray_icon.h"

#include "ui/desktop/tray_area_watch.h"

#include <QIcon>
#include <QMenu>
#include <QWidget>

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
    , m_availabilityCheck(&QSystemTrayIcon::isSystemTrayAvailable)
    , m_available(m_availabilityCheck())
    , m_watch(new TrayAreaWatch(this))
{
    // Queued: the event that announced the change reaches Qt's own tray handling first.
    connect(
        m_watch, &TrayAreaWatch::Changed, this, &TrayIcon::CheckAvailability, Qt::QueuedConnection);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::HookWindow(QWidget* window)
{
    m_window = window;
    m_hooked = true;
}

void TrayIcon::UnhookWindow()
{
    m_window = nullptr;
    m_hooked = false;
}

QString TrayIcon::CutToolTip(const QString& tooltip)
{
    qsizetype length = qMin<qsizetype>(tooltip.size(), kToolTipCapacity);
    if (length < tooltip.size() && length > 0 && tooltip.at(length - 1).isHighSurrogate())
        --length;
    return tooltip.left(length);
}

void TrayIcon::TrayIconAdd(int iconId, const QIcon& icon, const QString& tooltip)
{
    if (HasIcon(iconId))
        return;
    auto* trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setToolTip(CutToolTip(tooltip));
    trayIcon->setContextMenu(m_contextMenu); // the tray menu, when there is one
    // Every activation goes through the handler, which passes it on only while a window is
    // hooked: before HookWindow and after UnhookWindow the icon's clicks go nowhere.
    connect(trayIcon, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
    trayIcon->show();
    m_icons.emplace(iconId, trayIcon);
}

void TrayIcon::TrayIconRemove(int iconId)
{
    const auto found = m_icons.find(iconId);
    if (found == m_icons.end())
        return;
    found->second->hide();
    // The removal may come from inside the icon's own activation; let Qt finish with it first.
    found->second->deleteLater();
    m_icons.erase(found);
}

QString TrayIcon::ToolTip(int iconId) const
{
    const auto found = m_icons.find(iconId);
    return found == m_icons.end() ? QString() : found->second->toolTip();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (!m_hooked)
        return;
    switch (reason) {
    case QSystemTrayIcon::Trigger: // left press
        Q_EMIT Pressed();
        break;
    case QSystemTrayIcon::Context: // right press: opens the tray menu where there is one
        if (!m_contextMenu)
            Q_EMIT Pressed();
        break;
    case QSystemTrayIcon::DoubleClick: // its first press has already been reported
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void TrayIcon::SetAvailabilityCheck(std::function<bool()> check)
{
    m_availabilityCheck = std::move(check);
    CheckAvailability();
}

void TrayIcon::CheckAvailability()
{
    const bool available = m_availabilityCheck();
    if (available == m_available)
        return;
    m_available = available;
    if (available) {
        // Make sure each icon is docked into the area that has just appeared.
        for (const auto& [id, icon] : m_icons) {
            icon->hide();
            icon->show();
        }
    }
    Q_EMIT AvailabilityChanged(available);
}
