/*
 * Defines TrayIcon's constructor, which parents it to the given object, and its members.
 */
#include "tray/tray_icon.h"

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::HookWindow(QWidget*) { }
void TrayIcon::UnhookWindow() { }
void TrayIcon::TrayIconAdd(int, const QIcon&, const QString&) { }
void TrayIcon::TrayIconRemove(int) { }
