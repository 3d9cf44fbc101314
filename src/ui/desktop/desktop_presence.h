#pragma once

#include <QObject>

class DesktopWindow;
class QSessionManager;
class QWidget;
class ProgramState;
class TerminationSignals;
class TrayIcon;

// How the main window lives on the desktop: its icon in the notification area, minimizing in
// place of hiding while the desktop has none, the end of the session and the requests to end
// the process.
class DesktopPresence final : public QObject
{
    Q_OBJECT
public:
    // A child of the window's widget.
    DesktopPresence(DesktopWindow& window, ProgramState& state);

    TrayIcon& Tray() { return *m_tray; }

    // Start-up: the window receives the icon's notifications, and the icon appears.
    void AddTrayIcon();
    // Unloading: the icon and the hook go.
    void RemoveTrayIcon();

    // "&Ausblenden" and the close box: into the notification area, or, while the desktop has
    // none, minimized to the task bar, so that the window can always be found again.
    void HideWindow();
    // A press on the icon (or a second start): shows the window and ends the autostart run.
    void TrayIconAction();
    // The window was minimized, restored or maximized.
    void WindowStateChanged();
    // The program restores the window itself: not the user bringing it back.
    void ShownByProgram() { m_minimizedForHide = false; }

    // Inside the session manager's request: stores the placement and, where a transfer runs
    // and asking is allowed, asks. False when the user keeps the program. Ends nothing: a
    // checkpoint or a logout that another program cancels must leave the program running.
    bool AskBeforeSessionEnd(bool mayAsk);
    // The desktop session ends (logout, shutdown): asks like "&Ende" while a transfer runs,
    // when asking is allowed. False when the user keeps the program; the logout is cancelled.
    bool SessionEnding(bool mayAsk);
    // The application really quits (the session ended, or the program was asked to end by a
    // signal): stores the placement and unloads without asking.
    void ApplicationQuitting();
    // SIGTERM, SIGINT and SIGHUP end the program from here on as the end of the session does,
    // without asking, and also when an about dialog is still open.
    void EndOnTerminationSignals();

private:
    void OnTrayAvailabilityChanged(bool available);
    void OnCommitDataRequest(QSessionManager& manager);

    DesktopWindow& m_window;
    QWidget& m_widget;
    ProgramState& m_state;
    TrayIcon* m_tray = nullptr;
    TerminationSignals* m_termination = nullptr;
    // Minimized in place of hiding, for want of a notification area.
    bool m_minimizedForHide = false;
};
