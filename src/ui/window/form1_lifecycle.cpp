#include "ui/window/form1.h"

#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "net/traffic_query.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/window/resize_layout.h"
#include "ui/window/window_password.h"
#include "ui/window/window_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QStatusBar>

void Form1::Ticker_Timer()
{
    if (m_state.AutomaticQueryDue()) {
        if (Online()) {
            m_state.AutomaticQueryStarted();
            StartTrafficQuery();
        }
    }
    if (m_state.StatusTick())
        ShowStatus(QString());
}

void Form1::PasswordLoaded()
{
    UpdateCheckButton();
    // An autostart run that counted on the keyring's password and got none goes on as a start
    // without credentials does: with the window shown.
    if (m_state.LoadComplete() && m_state.AutostartRun() && !CredentialsComplete())
        m_desktop->TrayIconAction();
}

void Form1::ShowWindow()
{
    // The program restores the window itself (for the limit warning, or for a press on the tray
    // icon, which ends the autostart run on its own). Without a notification area the window
    // waited minimized; this restore is not the user's, so it must not end the autostart run
    // before auto-stop is decided (see DesktopPresence::WindowStateChanged).
    m_desktop->ShownByProgram();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void Form1::UnloadWindow()
{
    RequestClose(CloseReason::Program);
}

void Form1::RequestClose(CloseReason reason)
{
    if (m_unloaded)
        return;
    m_closeReason = reason;
    close();
    m_closeReason = CloseReason::User;
}

bool Form1::QueryRunning() const
{
    return m_query->StillExecuting();
}

bool Form1::ConfirmEndWhileBusy()
{
    if (!m_query->StillExecuting())
        return true;
    return m_prompts.Message(QStringLiteral("Die Anwendung ist noch aktiv! Wollen Sie wirklich "
                                            "jetzt abbrechen?"),
               Prompts::Icon::Question, Prompts::Buttons::YesNo)
        == Prompts::Answer::Yes;
}

void Form1::closeEvent(QCloseEvent* event)
{
    SaveWindowPlacement(*this);
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (m_closeReason == CloseReason::User) {
        // The close box and the system menu only hide the window; the tray icon stays.
        event->ignore();
        m_desktop->HideWindow();
        return;
    }
    if (!ConfirmEndWhileBusy()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    m_unloaded = true;
    m_desktop->RemoveTrayIcon();
    m_query->CancelTransfer();
    m_ticker.stop();
    // A password just typed is kept before the program ends.
    m_password->Settle();
    Q_EMIT Unloaded();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_ui.statusBar == nullptr)
        return;
    // The status line spans the bottom of the window whatever its size.
    const int statusHeight = m_ui.statusBar->height();
    m_ui.statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    Form_Resize();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        m_desktop->WindowStateChanged();
        Form_Resize();
    }
}

void Form1::Form_Resize()
{
    // Nothing to adjust before the layout has been recorded, nor while minimized.
    if (isMinimized() || !m_layoutRecorded)
        return;
    ResizeAllControls(LayoutTargets(), kAdjustLayout);
    CenterNoDataLabel();
}
