#include "ui/window/form1.h"

#include "core/settings/ini_file.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/window/control_indices.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "net/statistics_address.h"
#include "net/traffic_query.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/help_links.h"
#include "ui/dialogs/edit_proxy_settings.h"
#include "ui/dialogs/info_form.h"
#include "ui/widgets/clickable_image.h"
#include "ui/window/autostart_option.h"
#include "ui/window/window_password.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A box's state as the store keeps it: 0 not ticked, 1 ticked, 2 the third state.
int BoxValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

} // namespace

void Form1::ConnectHandlers()
{
    for (const ButtonIndex index : kCommandButtons)
        connect(m_ui.buttons[size_t(index)], &QPushButton::clicked, this,
            [this, index] { Btn_Click(index); });
    // Option boxes run their handling on every change, by the user or by the program.
    connect(m_ui.do3DChartChk, &QCheckBox::stateChanged, this, &Form1::Do3DChartChk_Click);
    connect(m_ui.proxyChk, &QCheckBox::stateChanged, this, &Form1::ProxyChk_Click);
    connect(m_ui.usingLANChk, &QCheckBox::stateChanged, this, &Form1::UsingLANChk_Click);
    connect(m_ui.autoUnloadChk, &QCheckBox::stateChanged, this, &Form1::AutoUnloadChk_Click);
    connect(m_ui.autoStartChk, &QCheckBox::stateChanged, this, &Form1::AutoStartChk_Click);
    connect(m_ui.image1, &ClickableImage::Clicked, this, [] { OpenMakerSite(); });
    connect(m_ui.image2, &ClickableImage::Clicked, this, [] { OpenPartnerSite(); });
    // A field is validated whenever the focus moves from it to another control of this
    // window, also when its text did not change; editingFinished alone would miss that.
    connect(qApp, &QApplication::focusChanged, this, &Form1::OnFocusChanged);
    connect(&m_ticker, &WindowTicker::timeout, this, &Form1::Ticker_Timer);
}

void Form1::OnFocusChanged(QWidget* old, QWidget* now)
{
    // The window merely losing activation reports no new focus widget: nothing to validate.
    if (old == nullptr || now == nullptr || now->window() != this)
        return;
    for (int i = 0; i < kFieldCount; ++i) {
        if (old == m_ui.propTB[size_t(i)]) {
            PropTB_Validate(FieldIndex(i));
            return;
        }
    }
}

void Form1::PropTB_Validate(FieldIndex index)
{
    if (index < 0 || index >= kFieldCount)
        return;
    if (index == PasswordField) {
        // Into the keyring, or the INI where there is none; it says so itself when it fails.
        m_password->PasswordValidated();
    } else {
        // An address that would hand the credentials to the wrong place stays unstored.
        if (index == DomainField) {
            const QString problem = DomainFieldProblem(m_ui.propTB[DomainField]->text());
            if (!problem.isEmpty()) {
                m_prompts.Message(problem, Prompts::Icon::Critical);
                UpdateCheckButton();
                return;
            }
        }
        // Failing in silence would lose what was typed without a word at the next start.
        if (!StoreField(index, m_ui.propTB[size_t(index)]->text(), m_state.IniFile(),
                m_state.SharedIniFile()))
            ShowStatus(QStringLiteral("Einstellung konnte nicht gespeichert werden"));
        // Domain and login name the keyring's entry: the password follows them.
        if (index != LimitField)
            m_password->NameValidated();
    }
    UpdateCheckButton();
}

void Form1::Btn_Click(ButtonIndex index)
{
    switch (index) {
    case CheckButton:
        StartTrafficQuery();
        break;
    case HideButton:
        m_desktop->HideWindow();
        break;
    case InfoButton:
        ShowAboutDialog();
        break;
    case HelpButton:
        ShowHelp(m_prompts);
        break;
    case EndButton:
        RequestClose(CloseReason::Program);
        break;
    }
}

void Form1::Do3DChartChk_Click()
{
    const int value = BoxValue(m_ui.do3DChartChk);
    m_ui.myChart->SetChartType(value != 0 ? TrafficChart::kType3D : TrafficChart::kType2D);
    if (m_state.LoadComplete())
        StoreSetting(Setting::Chart3D, value);
}

void Form1::ProxyChk_Click()
{
    if (!m_state.LoadComplete())
        return;
    StoreSetting(Setting::UseProxy, BoxValue(m_ui.proxyChk));
    ServeDependenciesLANtoPROXY();
}

void Form1::UsingLANChk_Click()
{
    StoreSetting(Setting::UsingLAN, BoxValue(m_ui.usingLANChk));
    ServeDependenciesLANtoPROXY();
}

void Form1::AutoUnloadChk_Click()
{
    StoreSetting(Setting::AutoUnload, BoxValue(m_ui.autoUnloadChk));
}

void Form1::AutoStartChk_Click()
{
    SetAutostart(*m_ui.autoStartChk, m_prompts);
}

void Form1::ServeDependenciesLANtoPROXY()
{
    const bool lan = BoxValue(m_ui.usingLANChk) != 0;
    m_ui.proxyChk->setEnabled(lan);
    if (!lan)
        m_ui.proxyChk->setCheckState(Qt::Unchecked);
    if (m_ui.proxyChk->checkState() != Qt::Unchecked && m_state.LoadComplete()) {
        EditProxySettings(m_state, m_prompts);
        // The box shows what a check uses. Given up on without a proxy ever confirmed (the
        // dialog offered only its example), none is used: the box goes off again, and its
        // handler stores that. A proxy confirmed before stays in use, and the box ticked.
        if (!ConfirmedProxy(true, m_state.ProxyHost(), m_state.ProxyPortNumber()))
            m_ui.proxyChk->setCheckState(Qt::Unchecked);
    }
}
