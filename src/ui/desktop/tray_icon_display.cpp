// What the tray icon shows beyond its first tooltip: the menu, the state after a check, and a
// balloon where the desktop has no notification service.
#include "ui/desktop/tray_icon.h"

#include <QIcon>
#include <QMenu>

void TrayIcon::SetContextMenu(QMenu* menu)
{
    m_contextMenu = menu;
    for (const auto& [id, icon] : m_icons)
        icon->setContextMenu(menu);
}

void TrayIcon::SetToolTip(int iconId, const QString& tooltip)
{
    const auto found = m_icons.find(iconId);
    if (found != m_icons.end())
        found->second->setToolTip(CutToolTip(tooltip));
}

void TrayIcon::SetIcon(int iconId, const QIcon& icon)
{
    const auto found = m_icons.find(iconId);
    if (found != m_icons.end())
        found->second->setIcon(icon);
}

bool TrayIcon::ShowMessage(int iconId, const QString& title, const QString& text)
{
    const auto found = m_icons.find(iconId);
    if (found == m_icons.end())
        return false;
    found->second->showMessage(title, text, found->second->icon());
    return true;
}
