#include "ui/form1.h"

#include "core/window/program_state.h"
#include "ui/tray_icon.h"
#include "ui/window_placement.h"

#include <QCoreApplication>

void Form1::ConnectDesktopHandlers()
{
    connect(m_tray, &TrayIcon::AvailabilityChanged, this, &Form1::OnTrayAvailabilityChanged);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Form1::ApplicationQuitting);
}

void Form1::HideWindow()
{
    if (m_tray->Available()) {
        m_minimizedForHide = false;
        hide();
        return;
    }
    m_minimizedForHide = true;
    showMinimized();
}

void Form1::OnTrayAvailabilityChanged(bool available)
{
    if (m_unloaded || !m_state.LoadComplete)
        return;
    if (available) {
        // The panel has started after the program: from now on the window waits in the
        // notification area, as it would have from the start.
        if (m_minimizedForHide && isMinimized())
            hide();
        m_minimizedForHide = false;
    } else if (!isVisible()) {
        // The notification area went away with the window in it: keep a way back.
        HideWindow();
    }
}

void Form1::OnWindowStateChanged()
{
    // The user brought the window back from the task bar: that is what a click on the tray
    // icon would have done, and it ends the autostart behaviour the same way.
    if (m_minimizedForHide && !isMinimized() && isVisible()) {
        m_minimizedForHide = false;
        m_state.AutostartRun = false;
    }
}

bool Form1::AskBeforeSessionEnd(bool mayAsk)
{
    if (m_unloaded)
        return true;
    SaveWindowPlacement(*this);
    return !mayAsk || ConfirmEndWhileBusy();
}

void Form1::ApplicationQuitting()
{
    SessionEnding(false);
}
