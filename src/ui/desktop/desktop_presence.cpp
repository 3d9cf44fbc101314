#include "ui/desktop/desktop_presence.h"

#include "core/program/product.h"
#include "core/window/program_state.h"
#include "platform/termination_signals.h"
#include "ui/desktop/desktop_window.h"
#include "ui/desktop/tray_icon.h"
#include "ui/window/window_placement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

DesktopPresence::DesktopPresence(DesktopWindow& window, ProgramState& state)
    : QObject(&window.Widget())
    , m_window(window)
    , m_widget(window.Widget())
    , m_state(state)
{
    m_tray = new TrayIcon(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &DesktopPresence::OnCommitDataRequest);
    connect(m_tray, &TrayIcon::Pressed, this, &DesktopPresence::TrayIconAction);
    connect(
        m_tray, &TrayIcon::AvailabilityChanged, this, &DesktopPresence::OnTrayAvailabilityChanged);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DesktopPresence::ApplicationQuitting);
}

void DesktopPresence::AddTrayIcon()
{
    m_tray->HookWindow(&m_widget);
    m_tray->TrayIconAdd(kTrayIconId, m_widget.windowIcon(),
        QLatin1Char(' ') + kProductName + QStringLiteral(": Klicken für Dialog ... "));
}

void DesktopPresence::RemoveTrayIcon()
{
    m_tray->TrayIconRemove(kTrayIconId);
    m_tray->UnhookWindow();
}

void DesktopPresence::HideWindow()
{
    if (m_tray->Available()) {
        m_minimizedForHide = false;
        m_widget.hide();
        return;
    }
    m_minimizedForHide = true;
    m_widget.showMinimized();
}

void DesktopPresence::TrayIconAction()
{
    m_state.EndAutostartRun();
    m_window.ShowWindow();
}

void DesktopPresence::OnTrayAvailabilityChanged(bool available)
{
    if (m_window.IsUnloaded() || !m_state.LoadComplete())
        return;
    if (available) {
        // The panel has started after the program: from now on the window waits in the
        // notification area, as it would have from the start.
        if (m_minimizedForHide && m_widget.isMinimized())
            m_widget.hide();
        m_minimizedForHide = false;
    } else if (!m_widget.isVisible()) {
        // The notification area went away with the window in it: keep a way back.
        HideWindow();
    }
}

void DesktopPresence::WindowStateChanged()
{
    // The user brought the window back from the task bar: that is what a click on the tray
    // icon would have done, and it ends the autostart behaviour the same way.
    if (m_minimizedForHide && !m_widget.isMinimized() && m_widget.isVisible()) {
        m_minimizedForHide = false;
        m_state.EndAutostartRun();
    }
}

bool DesktopPresence::AskBeforeSessionEnd(bool mayAsk)
{
    if (m_window.IsUnloaded())
        return true;
    SaveWindowPlacement(m_widget);
    return !mayAsk || m_window.ConfirmEndWhileBusy();
}

bool DesktopPresence::SessionEnding(bool mayAsk)
{
    if (m_window.IsUnloaded())
        return true;
    if (!AskBeforeSessionEnd(mayAsk))
        return false;
    m_window.Form_Unload();
    m_widget.hide();
    return true;
}

void DesktopPresence::OnCommitDataRequest(QSessionManager& manager)
{
    // Ask for interaction only when there is something to ask. The unload follows when the
    // application really quits.
    const bool mayAsk
        = !m_window.IsUnloaded() && m_window.QueryRunning() && manager.allowsInteraction();
    const bool end = AskBeforeSessionEnd(mayAsk);
    if (mayAsk) {
        if (!end)
            manager.cancel();
        manager.release();
    }
}

void DesktopPresence::ApplicationQuitting()
{
    SessionEnding(false);
}

void DesktopPresence::EndOnTerminationSignals()
{
    if (m_termination != nullptr)
        return;
    m_termination = new TerminationSignals(this);
    m_termination->Install();
    connect(m_termination, &TerminationSignals::Received, this, [this] {
        // A move made just before the signal may still wait in the window system's queue;
        // the placement stored has to be the one on screen.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ApplicationQuitting();
        QCoreApplication::exit(0);
    });
}
