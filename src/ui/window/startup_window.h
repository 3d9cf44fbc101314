#pragma once

#include "core/window/control_indices.h"

class QCheckBox;
class QDateTime;
class QString;
class QWidget;

// What the start-up (StartupLoader) needs of the main window. Form1 implements it; the loader
// knows nothing else of it.
class StartupWindow
{
public:
    // The option boxes that start-up sets from the store.
    enum class Option { UsingLAN, Proxy, AutoStart, AutoUnload, Chart3D };

    virtual ~StartupWindow() = default;

    // The window as a top-level widget: its title, size, placement and showing.
    virtual QWidget& Widget() = 0;
    // Shows one banner by the program file's age in calendar days.
    virtual void ChooseBanner(const QDateTime& programFileTime, const QDateTime& now) = 0;
    // The chart fills its pane and the no-data notice is centred; the panes' geometry becomes
    // the reference for later resizing.
    virtual void RecordLayout() = 0;
    virtual void SetField(FieldIndex index, const QString& text) = 0;
    // Status line: one blank, then the text.
    virtual void ShowStatus(const QString& text) = 0;
    // Fetches the password from the keyring or the INI; the field fills when it has come.
    virtual void LoadPassword(const QString& iniFile, const QString& sharedIniFile) = 0;
    // Domain, login and password are filled in, or the password is still on its way.
    virtual bool CredentialsComplete() const = 0;
    // "&Prüfen" is offered while the credentials are complete.
    virtual void UpdateCheckButton() = 0;
    virtual QCheckBox& OptionBox(Option option) = 0;
    // The window receives the tray icon's notifications, and the icon appears.
    virtual void AddTrayIcon() = 0;
    // Into the notification area, or minimized where the desktop has none.
    virtual void HideWindow() = 0;
    // The domain field, first in the tab order, takes the focus.
    virtual void FocusFirstField() = 0;
};
