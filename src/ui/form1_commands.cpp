#include "ui/form1.h"

#include "core/settings/ini_file.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/window/control_indices.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "ui/autostart_option.h"
#include "ui/chart/traffic_chart.h"
#include "ui/edit_proxy_settings.h"
#include "ui/help_links.h"
#include "ui/info_form.h"
#include "ui/tray_icon.h"
#include "ui/widgets/clickable_image.h"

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
    for (const int index : {0, 1, 20, 21, 22})
        connect(Btn(index), &QPushButton::clicked, this, [this, index] { Btn_Click(index); });
    // Option boxes run their handling on every change, by the user or by the program.
    connect(Do3DChartChk, &QCheckBox::stateChanged, this, &Form1::Do3DChartChk_Click);
    connect(ProxyChk, &QCheckBox::stateChanged, this, &Form1::ProxyChk_Click);
    connect(UsingLANChk, &QCheckBox::stateChanged, this, &Form1::UsingLANChk_Click);
    connect(AutoUnloadChk, &QCheckBox::stateChanged, this, &Form1::AutoUnloadChk_Click);
    connect(AutoStartChk, &QCheckBox::stateChanged, this, &Form1::AutoStartChk_Click);
    connect(Image1, &ClickableImage::Clicked, this, [] { OpenMakerSite(); });
    connect(Image2, &ClickableImage::Clicked, this, [] { OpenPartnerSite(); });
    // A field is validated whenever the focus moves from it to another control of this
    // window, also when its text did not change; editingFinished alone would miss that.
    connect(qApp, &QApplication::focusChanged, this, &Form1::OnFocusChanged);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Form1::OnCommitDataRequest);
    connect(&Ticker, &QTimer::timeout, this, &Form1::Ticker_Timer);
    connect(m_tray, &TrayIcon::Pressed, this, &Form1::TrayIconAction);
    ConnectDesktopHandlers();
}

void Form1::OnFocusChanged(QWidget* old, QWidget* now)
{
    // The window merely losing activation reports no new focus widget: nothing to validate.
    if (old == nullptr || now == nullptr || now->window() != this)
        return;
    for (int i = 0; i <= 3; ++i) {
        if (old == PropTB[size_t(i)]) {
            PropTB_Validate(i);
            return;
        }
    }
}

void Form1::PropTB_Validate(int index)
{
    if (index < 0 || index > 3)
        return;
    // The specified silence would lose what was typed without a word at the next start.
    if (!StoreField(index, PropTB[size_t(index)]->text(), m_state.IniFile))
        ShowStatus(QStringLiteral("Einstellung konnte nicht gespeichert werden"));
    Btn(0)->setEnabled(CredentialsComplete());
}

void Form1::Btn_Click(int index)
{
    switch (index) {
    case CheckButton:
        StartTrafficQuery();
        break;
    case HideButton:
        HideWindow();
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
    default:
        break;
    }
}

void Form1::Do3DChartChk_Click()
{
    const int value = BoxValue(Do3DChartChk);
    MyChart->SetChartType(value != 0 ? TrafficChart::kType3D : TrafficChart::kType2D);
    if (m_state.LoadComplete)
        StoreSetting(Setting::Chart3D, value);
}

void Form1::ProxyChk_Click()
{
    if (!m_state.LoadComplete)
        return;
    StoreSetting(Setting::UseProxy, BoxValue(ProxyChk));
    ServeDependenciesLANtoPROXY();
}

void Form1::UsingLANChk_Click()
{
    StoreSetting(Setting::UsingLAN, BoxValue(UsingLANChk));
    ServeDependenciesLANtoPROXY();
}

void Form1::AutoUnloadChk_Click()
{
    StoreSetting(Setting::AutoUnload, BoxValue(AutoUnloadChk));
}

void Form1::AutoStartChk_Click()
{
    SetAutostart(*AutoStartChk, m_prompts);
}

void Form1::ServeDependenciesLANtoPROXY()
{
    const bool lan = BoxValue(UsingLANChk) != 0;
    ProxyChk->setEnabled(lan);
    if (!lan)
        ProxyChk->setCheckState(Qt::Unchecked);
    if (ProxyChk->checkState() != Qt::Unchecked && m_state.LoadComplete) {
        EditProxySettings(m_state, m_prompts);
        // The box shows what a check uses. Given up on without a proxy ever confirmed (the
        // dialog offered only its example), none is used: the box goes off again, and its
        // handler stores that. A proxy confirmed before stays in use, and the box ticked.
        if (!ConfirmedProxy(true, m_state.ProxyHost, m_state.ProxyPortNumber))
            ProxyChk->setCheckState(Qt::Unchecked);
    }
}
