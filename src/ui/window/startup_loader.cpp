#include "ui/window/startup_loader.h"

#include "core/connection/connection_state.h"
#include "core/connection/internet_level.h"
#include "core/program/app_path.h"
#include "core/program/product.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/settings_keys.h"
#include "core/settings/stored_options.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "platform/ini_choice.h"
#include "ui/window/autostart_option.h"
#include "ui/window/startup_window.h"
#include "ui/window/window_placement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QWidget>

namespace {

Qt::CheckState TickState(const QString& stored)
{
    return StoredOptionTicked(stored) ? Qt::Checked : Qt::Unchecked;
}

} // namespace

StartupLoader::StartupLoader(
    StartupWindow& window, ProgramState& state, Prompts& prompts, const ConnectionProbe& probe)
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
    if (commandLine.trimmed().toUpper() == kAutostartSwitch && m_window.CredentialsComplete())
        m_state.BeginAutostartRun();
    Appear();
    return true;
}

void StartupLoader::LayOutWindow()
{
    QWidget& widget = m_window.Widget();
    widget.setWindowTitle(kProductName);
    m_window.ChooseBanner(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
        QDateTime::currentDateTime());
    m_window.RecordLayout();
    // The recorded size is also the smallest one; the adjust pass snaps back below it anyway,
    // but this way dragging the frame smaller does not flicker.
    widget.setMinimumSize(widget.size());
    RestoreWindowPlacement(widget);
}

bool StartupLoader::InternetComponentsPresent()
{
    m_state.SetInternetLevel(CheckInternetComponents(m_probe));
    if (m_state.InternetLevel() == NoInternetComponents) {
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
    m_state.UseIniFiles(ini.file, ini.shared);
    for (int i = 0; i < kFieldCount; ++i)
        m_window.SetField(FieldIndex(i), StoredField(i, ini.file, ini.shared));
    // Settings that were passed over would otherwise just look lost.
    if (!ini.note.isEmpty())
        m_window.ShowStatus(ini.note);
    // Answers from the event loop: the field fills when the keyring has answered.
    m_window.LoadPassword(ini.file, ini.shared);
    m_window.UpdateCheckButton();
}

void StartupLoader::ReadOptions()
{
    using Option = StartupWindow::Option;
    InitAutostartOption(m_window.OptionBox(Option::AutoStart), m_prompts);
    m_window.OptionBox(Option::AutoUnload)
        .setCheckState(TickState(StoredSetting(Setting::AutoUnload)));
    m_window.OptionBox(Option::Chart3D).setCheckState(TickState(StoredSetting(Setting::Chart3D)));
    m_state.SetProxy(
        StoredSetting(Setting::ProxyName), StoredPortNumber(StoredSetting(Setting::ProxyPort)));
    // The box shows what a check uses: without a confirmed proxy none is used, whatever is
    // stored. Start-up writes nothing, so the stored option stays as it is.
    m_window.OptionBox(Option::Proxy)
        .setCheckState(ConfirmedProxy(true, m_state.ProxyHost(), m_state.ProxyPortNumber())
                ? TickState(StoredSetting(Setting::UseProxy))
                : Qt::Unchecked);
    QCheckBox& usingLAN = m_window.OptionBox(Option::UsingLAN);
    usingLAN.setCheckState(TickState(StoredSetting(Setting::UsingLAN)));
    // The third state only exists until start-up has set the box; users toggle two states.
    usingLAN.setTristate(false);
}

void StartupLoader::Appear()
{
    m_window.AddTrayIcon();
    if (m_state.AutostartRun())
        m_window.HideWindow();
    m_state.FinishLoading();
    // The domain field is first in the tab order and has the focus when the window appears.
    m_window.FocusFirstField();
    if (!m_state.AutostartRun())
        m_window.Widget().show();
}
