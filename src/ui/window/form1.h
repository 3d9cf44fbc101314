#pragma once

#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "core/window/traffic_window.h"
#include "net/traffic_request.h"
#include "ui/desktop/desktop_window.h"
#include "ui/window/resize_layout.h"
#include "ui/window/startup_window.h"
#include "ui/window/window_ticker.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <array>

struct AccessibleParts;
class ClickableImage;
class ConnectionProbe;
class DesktopPresence;
class Form1Probe;
class Keyring;
class ProgramState;
class Prompts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TrafficChart;
class TrafficQuery;
class TrafficMonitor;
class WindowPassword;

// The main window: its controls, its commands, and what its helpers need of it: the check's
// outcome (TrafficWindow), the start-up (StartupWindow, run by StartupLoader in Form_Load) and
// the desktop (DesktopWindow, for DesktopPresence). The controls are its own.
class Form1 final : public QWidget, public TrafficWindow, public StartupWindow, public DesktopWindow
{
    Q_OBJECT
public:
    // Why a closing request was made: the close box only hides the window.
    enum class CloseReason { User, Program, Session };

    // `keyring` holds the password where the desktop has one; it outlives the window.
    Form1(ProgramState& state, Prompts& prompts, const ConnectionProbe& probe, Keyring& keyring,
        QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up in its fixed order. False when the program must end at once.
    bool Form_Load(const QString& commandLine);

    // The request a check starts from: the fields, and the stored proxy when "Benutze Prox&y"
    // is ticked and one was confirmed.
    TrafficRequest RequestFromFields() const;
    // Starts a check of the fields unless one runs or they are incomplete; while the password
    // is still on its way from the keyring, once it has come.
    void StartTrafficQuery();

    void Btn_Click(ButtonIndex index);
    // Validation of a settings field when the focus leaves it.
    void PropTB_Validate(FieldIndex index);
    void Ticker_Timer();
    // A second start of the program asks for the window: once start-up has finished, it is
    // shown as a press on the tray icon shows it.
    void ShowRequested();
    // SIGTERM, SIGINT and SIGHUP end the program from here on as the end of the session does.
    void EndOnTerminationSignals();

    // TrafficWindow
    void SetStatusText(const QString& text) override;
    void FillTrafficChart(const TrafficRows& rows, float limit) override;
    bool AutoUnloadChecked() const override;
    void ShowWindow() override;
    void UnloadWindow() override;

    // StartupWindow
    QWidget& Widget() override { return *this; }
    void ChooseBanner(const QDateTime& programFileTime, const QDateTime& now) override;
    void RecordLayout() override;
    void SetField(FieldIndex index, const QString& text) override;
    // Status line: one blank, then the text.
    void ShowStatus(const QString& text) override;
    void LoadPassword(const QString& iniFile, const QString& sharedIniFile) override;
    // Domain, login and password are filled in (TrafficRequest::CredentialsComplete), or the
    // password is still on its way from the keyring.
    bool CredentialsComplete() const override;
    void UpdateCheckButton() override;
    QCheckBox& OptionBox(Option option) override;
    void AddTrayIcon() override;
    void HideWindow() override;
    void FocusFirstField() override;

    // DesktopWindow
    bool IsUnloaded() const override { return m_unloaded; }
    bool QueryRunning() const override;
    bool ConfirmEndWhileBusy() override;
    void Form_Unload() override;

Q_SIGNALS:
    // The window has been unloaded for good; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Tests reach the controls and the parts below through it (tests/support).
    friend class Form1Probe;

    // The controls, named as on the design.
    struct Controls
    {
        QGroupBox* frame1 = nullptr;
        QWidget* layer = nullptr; // holds the chart and the no-data notice
        TrafficChart* myChart = nullptr;
        QLabel* label1 = nullptr; // the no-data notice
        QGroupBox* frame2 = nullptr;
        // The four settings fields (PropTB 0 to 3 on the design), by FieldIndex.
        std::array<QLineEdit*, kFieldCount> propTB {};
        // The read-only captions beside them (PropTB 6 to 9 on the design).
        std::array<QLineEdit*, kFieldCount> captions {};
        QCheckBox* usingLANChk = nullptr;
        QCheckBox* proxyChk = nullptr;
        QCheckBox* autoStartChk = nullptr;
        QCheckBox* autoUnloadChk = nullptr;
        QCheckBox* do3DChartChk = nullptr;
        QGroupBox* frame3 = nullptr;
        // By ButtonIndex, gaps included.
        std::array<QPushButton*, EndButton + 1> buttons {};
        ClickableImage* image1 = nullptr; // the maker's banner
        ClickableImage* image2 = nullptr; // the partner's banner
        QStatusBar* statusBar = nullptr;
        QLabel* statusDisplay = nullptr;
    };

    void CreateControls();
    AccessibleParts ScreenReaderParts() const;
    void FitCaptionFont();
    ResizeTargets LayoutTargets();
    void CenterNoDataLabel();
    void ConnectHandlers();
    void Form_Resize();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void PasswordLoaded();
    // The connection the window may use says the machine is online ("Benutze LAN" counted).
    bool Online() const;
    // A closing request for which the program (or the session) is the reason.
    void RequestClose(CloseReason reason);
    void ServeDependenciesLANtoPROXY();

    void Do3DChartChk_Click();
    void ProxyChk_Click();
    void UsingLANChk_Click();
    void AutoUnloadChk_Click();
    void AutoStartChk_Click();

    ProgramState& m_state;
    Prompts& m_prompts;
    const ConnectionProbe& m_probe;
    Controls m_ui;
    TrafficQuery* m_query = nullptr;
    DesktopPresence* m_desktop = nullptr;
    TrafficMonitor* m_monitor = nullptr; // history, forecast, re-checks, tray menu
    WindowPassword* m_password = nullptr;
    WindowTicker m_ticker;

    CloseReason m_closeReason = CloseReason::User;
    bool m_unloaded = false;
    bool m_layoutRecorded = false;
};
