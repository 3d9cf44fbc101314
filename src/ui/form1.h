#pragma once

#include "core/window/traffic_window.h"
#include "net/traffic_request.h"
#include "ui/resize_layout.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <array>

class ClickableImage;
class ConnectionProbe;
class Prompts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;
class QStatusBar;
class TrafficChart;
class TrafficQuery;
class TrafficWatch;
class TrayIcon;
struct ProgramState;

// The main window. Its load handling (Form_Load) is the program's whole start-up.
class Form1 final : public QWidget, public TrafficWindow
{
    Q_OBJECT
public:
    // Why a closing request was made: the close box only hides the window.
    enum class CloseReason { User, Program, Session };

    Form1(ProgramState& state, Prompts& prompts, const ConnectionProbe& probe,
        QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up in its fixed order. False when the program must end at once.
    bool Form_Load(const QString& commandLine);

    // Domain, login and password are filled in (TrafficRequest::CredentialsComplete).
    bool CredentialsComplete() const;
    // The request a check starts from: the fields, and the stored proxy when "Benutze Prox&y"
    // is ticked and one was confirmed.
    TrafficRequest RequestFromFields() const;
    // Starts a check of the fields unless one runs or they are incomplete.
    void StartTrafficQuery();
    void CenterNoDataLabel();
    // Shows one banner by the program file's age in calendar days.
    void ChooseBanner(const QDateTime& programFileTime, const QDateTime& now);
    void ServeDependenciesLANtoPROXY();

    // Command buttons by index: 0 check, 1 hide, 20 info, 21 help, 22 end.
    void Btn_Click(int index);
    // Validation of a settings field (0 to 3) when the focus leaves it.
    void PropTB_Validate(int index);
    void Ticker_Timer();
    void TrayIconAction();
    // A closing request for which the program (or the session) is the reason.
    void RequestClose(CloseReason reason);
    bool IsUnloaded() const { return m_unloaded; }
    // The desktop session ends (logout, shutdown): asks like "&Ende" while a transfer runs,
    // when asking is allowed. False when the user keeps the program; the logout is cancelled.
    bool SessionEnding(bool mayAsk);

    // Desktop integration (form1_desktop.cpp).
    // "&Ausblenden" and the close box: into the notification area, or, while the desktop has
    // none, minimized to the task bar, so that the window can always be found again.
    void HideWindow();
    // Inside the session manager's request: stores the placement and, where a transfer runs
    // and asking is allowed, asks. False when the user keeps the program. Ends nothing: a
    // checkpoint or a logout that another program cancels must leave the program running.
    bool AskBeforeSessionEnd(bool mayAsk);
    // The application really quits (the session ended, or the program was asked to end by a
    // signal): stores the placement and unloads without asking.
    void ApplicationQuitting();

    // TrafficWindow
    void SetStatusText(const QString& text) override;
    void FillTrafficChart(const TrafficRows& rows, float limit) override;
    bool AutoUnloadChecked() const override;
    void ShowWindow() override;
    void UnloadWindow() override;

    // Controls, named as on the design.
    QGroupBox* Frame1 = nullptr;
    QWidget* Layer = nullptr;
    TrafficChart* MyChart = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QLineEdit*, 10> PropTB {};
    QCheckBox* UsingLANChk = nullptr;
    QCheckBox* ProxyChk = nullptr;
    QCheckBox* AutoStartChk = nullptr;
    QCheckBox* AutoUnloadChk = nullptr;
    QCheckBox* Do3DChartChk = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* Btn(int index) const;
    ClickableImage* Image1 = nullptr;
    ClickableImage* Image2 = nullptr;
    QLabel* StatusDisplay = nullptr;
    QTimer Ticker;

    TrafficQuery& Query() { return *m_query; }
    TrayIcon& Tray() { return *m_tray; }
    TrafficWatch& Watch() { return *m_watch; } // history, forecast, re-checks, tray menu

Q_SIGNALS:
    // The window has been unloaded for good; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void FitCaptionFont();
    ResizeTargets LayoutTargets();
    void ConnectHandlers();
    void Form_Resize();
    void Form_Unload();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnCommitDataRequest(QSessionManager& manager);
    void ConnectDesktopHandlers();
    void OnTrayAvailabilityChanged(bool available);
    void OnWindowStateChanged();
    bool ConfirmEndWhileBusy();
    // Status line: one blank, then the text.
    void ShowStatus(const QString& text);

    void Do3DChartChk_Click();
    void ProxyChk_Click();
    void UsingLANChk_Click();
    void AutoUnloadChk_Click();
    void AutoStartChk_Click();

    ProgramState& m_state;
    Prompts& m_prompts;
    const ConnectionProbe& m_probe;
    TrafficQuery* m_query = nullptr;
    TrayIcon* m_tray = nullptr;
    TrafficWatch* m_watch = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::array<QPushButton*, 23> m_buttons {};
    CloseReason m_closeReason = CloseReason::User;
    bool m_unloaded = false;
    // Minimized in place of hiding, for want of a notification area.
    bool m_minimizedForHide = false;
    bool m_layoutRecorded = false;
};
