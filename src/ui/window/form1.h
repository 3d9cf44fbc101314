#pragma once

#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "core/window/traffic_window.h"
#include "net/traffic_request.h"
#include "ui/window/resize_layout.h"
#include "ui/window/window_ticker.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <array>

class ClickableImage;
class ConnectionProbe;
class DesktopPresence;
class Keyring;
class Prompts;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TrafficChart;
class TrafficQuery;
class TrafficWatch;
class WindowPassword;
struct ProgramState;

// The main window: its controls, its commands and the window the check reports to. How it
// lives on the desktop is DesktopPresence's; its start-up (Form_Load) is StartupLoader's.
class Form1 final : public QWidget, public TrafficWindow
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

    // Domain, login and password are filled in (TrafficRequest::CredentialsComplete), or the
    // password is still on its way from the keyring.
    bool CredentialsComplete() const;
    // The request a check starts from: the fields, and the stored proxy when "Benutze Prox&y"
    // is ticked and one was confirmed.
    TrafficRequest RequestFromFields() const;
    // Starts a check of the fields unless one runs or they are incomplete; while the password
    // is still on its way from the keyring, once it has come.
    void StartTrafficQuery();
    void CenterNoDataLabel();
    // Shows one banner by the program file's age in calendar days.
    void ChooseBanner(const QDateTime& programFileTime, const QDateTime& now);
    // Records the panes' geometry as the reference for later resizing (start-up).
    void RecordLayout();
    void ServeDependenciesLANtoPROXY();
    // Status line: one blank, then the text.
    void ShowStatus(const QString& text);

    void Btn_Click(ButtonIndex index);
    // Validation of a settings field when the focus leaves it.
    void PropTB_Validate(FieldIndex index);
    void Ticker_Timer();
    // A closing request for which the program (or the session) is the reason.
    void RequestClose(CloseReason reason);
    bool IsUnloaded() const { return m_unloaded; }
    // While a transfer runs, asks whether to end anyway. True when the program may end.
    bool ConfirmEndWhileBusy();
    // Tears down what start-up set up and reports Unloaded: after an accepted close, or at the
    // end of the session without one.
    void Form_Unload();

    // TrafficWindow
    void SetStatusText(const QString& text) override;
    void FillTrafficChart(const TrafficRows& rows, float limit) override;
    bool AutoUnloadChecked() const override;
    void ShowWindow() override;
    void UnloadWindow() override;

    // Controls, named as on the design.
    QGroupBox* Frame1() const { return m_frame1; }
    QWidget* Layer() const { return m_layer; }
    TrafficChart* MyChart() const { return m_myChart; }
    QLabel* Label1() const { return m_label1; }
    QGroupBox* Frame2() const { return m_frame2; }
    // The four settings fields.
    QLineEdit* PropTB(FieldIndex index) const;
    // The read-only caption beside a settings field (PropTB 6 to 9 on the design).
    QLineEdit* FieldCaption(FieldIndex index) const;
    QCheckBox* UsingLANChk() const { return m_usingLANChk; }
    QCheckBox* ProxyChk() const { return m_proxyChk; }
    QCheckBox* AutoStartChk() const { return m_autoStartChk; }
    QCheckBox* AutoUnloadChk() const { return m_autoUnloadChk; }
    QCheckBox* Do3DChartChk() const { return m_do3DChartChk; }
    QGroupBox* Frame3() const { return m_frame3; }
    QPushButton* Btn(ButtonIndex index) const;
    ClickableImage* Image1() const { return m_image1; }
    ClickableImage* Image2() const { return m_image2; }
    QLabel* StatusDisplay() const { return m_statusDisplay; }
    WindowTicker& Ticker() { return m_ticker; }

    TrafficQuery& Query() { return *m_query; }
    DesktopPresence& Desktop() { return *m_desktop; }
    TrafficWatch& Watch() { return *m_watch; } // history, forecast, re-checks, tray menu
    WindowPassword& Password() { return *m_password; }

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
    void OnFocusChanged(QWidget* old, QWidget* now);
    void PasswordLoaded();
    // The connection the window may use says the machine is online ("Benutze LAN" counted).
    bool Online() const;

    void Do3DChartChk_Click();
    void ProxyChk_Click();
    void UsingLANChk_Click();
    void AutoUnloadChk_Click();
    void AutoStartChk_Click();

    ProgramState& m_state;
    Prompts& m_prompts;
    const ConnectionProbe& m_probe;
    TrafficQuery* m_query = nullptr;
    DesktopPresence* m_desktop = nullptr;
    TrafficWatch* m_watch = nullptr;
    WindowPassword* m_password = nullptr;

    QGroupBox* m_frame1 = nullptr;
    QWidget* m_layer = nullptr;
    TrafficChart* m_myChart = nullptr;
    QLabel* m_label1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    std::array<QLineEdit*, kFieldCount> m_propTB {};
    std::array<QLineEdit*, kFieldCount> m_captions {};
    QCheckBox* m_usingLANChk = nullptr;
    QCheckBox* m_proxyChk = nullptr;
    QCheckBox* m_autoStartChk = nullptr;
    QCheckBox* m_autoUnloadChk = nullptr;
    QCheckBox* m_do3DChartChk = nullptr;
    QGroupBox* m_frame3 = nullptr;
    // By ButtonIndex, gaps included.
    std::array<QPushButton*, EndButton + 1> m_buttons {};
    ClickableImage* m_image1 = nullptr;
    ClickableImage* m_image2 = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusDisplay = nullptr;
    WindowTicker m_ticker;

    CloseReason m_closeReason = CloseReason::User;
    bool m_unloaded = false;
    bool m_layoutRecorded = false;
};
