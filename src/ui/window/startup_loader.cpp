#include "ui/window/startup_loader.h"

#include "core/connection/connection_state.h"
#include "core/connection/internet_level.h"
#include "core/program/app_path.h"
#include "core/program/product.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/settings_keys.h"
#include "core/settings/stored_options.h"
#include "core/window/control_indices.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "platform/ini_choice.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/window/autostart_option.h"
#include "ui/window/form1.h"
#include "ui/window/window_password.h"
#include "ui/window/window_placement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

Qt::CheckState TickState(const QString& stored)
{
    return StoredOptionTicked(stored) ? Qt::Checked : Qt::Unchecked;
}

} // namespace

StartupLoader::StartupLoader(
    Form1& window, ProgramState& state, Prompts& prompts, const ConnectionProbe& probe)
    : m_window(window)
    , m_state(state)
    , m_prompts(prompts)
    , m_probe(probe)
{ }

bool StartupLoader::Run(const QString& commandLine)
{
    LayOutWindow();
    if (!InternetComponentsPresent())
        return false;
    ReadFields();
    ReadOptions();
    m_state.AutostartRun
        = commandLine.trimmed().toUpper() == kAutostartSwitch && m_window.CredentialsComplete();
    Appear();
    return true;
}

void StartupLoader::LayOutWindow()
{
    m_window.setWindowTitle(kProductName);
    m_window.ChooseBanner(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
        QDateTime::currentDateTime());
    m_window.CenterNoDataLabel();
    const QWidget* layer = m_window.Layer();
    m_window.MyChart()->setGeometry(0, 0, layer->width(), layer->height());
    m_window.RecordLayout();
    // The recorded size is also the smallest one; the adjust pass snaps back below it anyway,
    // but this way dragging the frame smaller does not flicker.
    m_window.setMinimumSize(m_window.size());
    RestoreWindowPlacement(m_window);
}

bool StartupLoader::InternetComponentsPresent()
{
    m_state.InternetLevel = CheckInternetComponents(m_probe);
    if (m_state.InternetLevel == NoInternetComponents) {
        m_prompts.Message(QStringLiteral("Ihr System ist nicht aktuell genug:\r\rSie müssen "
                                         "zumindest den Internet Explorer V4.0 installiert haben!"),
            Prompts::Icon::Critical);
        return false;
    }
    return true;
}

void StartupLoader::ReadFields()
{
    const IniChoice ini = ChooseIniFile(AppPath());
    m_state.IniFile = ini.file;
    m_state.SharedIniFile = ini.shared;
    for (int i = 0; i < kFieldCount; ++i)
        m_window.PropTB(FieldIndex(i))
            ->setText(StoredField(i, m_state.IniFile, m_state.SharedIniFile));
    // Settings that were passed over would otherwise just look lost.
    if (!ini.note.isEmpty())
        m_window.ShowStatus(ini.note);
    // Answers from the event loop: the field fills when the keyring has answered.
    m_window.Password().Load(m_state.IniFile, m_state.SharedIniFile);
    m_window.Btn(CheckButton)->setEnabled(m_window.CredentialsComplete());
}

void StartupLoader::ReadOptions()
{
    InitAutostartOption(*m_window.AutoStartChk(), m_prompts);
    m_window.AutoUnloadChk()->setCheckState(TickState(StoredSetting(Setting::AutoUnload)));
    m_window.Do3DChartChk()->setCheckState(TickState(StoredSetting(Setting::Chart3D)));
    m_state.ProxyHost = StoredSetting(Setting::ProxyName);
    m_state.ProxyPortNumber = StoredPortNumber(StoredSetting(Setting::ProxyPort));
    // The box shows what a check uses: without a confirmed proxy none is used, whatever is
    // stored. Start-up writes nothing, so the stored option stays as it is.
    m_window.ProxyChk()->setCheckState(
        ConfirmedProxy(true, m_state.ProxyHost, m_state.ProxyPortNumber)
            ? TickState(StoredSetting(Setting::UseProxy))
            : Qt::Unchecked);
    QCheckBox* usingLAN = m_window.UsingLANChk();
    usingLAN->setCheckState(TickState(StoredSetting(Setting::UsingLAN)));
    // The third state only exists until start-up has set the box; users toggle two states.
    usingLAN->setTristate(false);
}

void StartupLoader::Appear()
{
    DesktopPresence& desktop = m_window.Desktop();
    desktop.AddTrayIcon();
    if (m_state.AutostartRun)
        desktop.HideWindow();
    m_state.LoadComplete = true;
    // The domain field is first in the tab order and has the focus when the window appears.
    m_window.PropTB(DomainField)->setFocus();
    if (!m_state.AutostartRun)
        m_window.show();
}
