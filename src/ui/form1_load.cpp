#include "ui/form1.h"

#include "core/connection/connection_state.h"
#include "core/connection/internet_level.h"
#include "core/geometry/twips.h"
#include "core/program/day_boundaries.h"
#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/settings/stored_options.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "ui/artwork.h"
#include "ui/autostart_option.h"
#include "ui/chart/traffic_chart.h"
#include "ui/resize_layout.h"
#include "ui/tray_icon.h"
#include "ui/widgets/clickable_image.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

Qt::CheckState TickState(const QString& stored)
{
    return StoredOptionTicked(stored) ? Qt::Checked : Qt::Unchecked;
}

} // namespace

void Form1::CenterNoDataLabel()
{
    const double top = (PixelsToTwips(Layer->height()) - PixelsToTwips(Label1->height())) / 2;
    const double left = (PixelsToTwips(Layer->width()) - PixelsToTwips(Label1->width())) / 2;
    Label1->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form1::ChooseBanner(const QDateTime& programFileTime, const QDateTime& now)
{
    if (DayBoundaries(programFileTime, now) > 60) {
        Image2->hide();
        return;
    }
    Image1->hide();
    Image2->setGeometry(Image1->geometry());
}

ResizeTargets Form1::LayoutTargets()
{
    return {this, Frame1, Layer, MyChart, Frame2, Frame3};
}

bool Form1::Form_Load(const QString& commandLine)
{
    setWindowTitle(kProductName);
    ChooseBanner(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
        QDateTime::currentDateTime());
    CenterNoDataLabel();
    MyChart->setGeometry(0, 0, Layer->width(), Layer->height());
    ResizeAllControls(LayoutTargets(), -1);
    m_layoutRecorded = true;
    // The recorded size is also the smallest one; the adjust pass snaps back below it anyway,
    // but this way dragging the frame smaller does not flicker.
    setMinimumSize(size());
    RestoreWindowPlacement(*this);

    m_state.InternetLevel = CheckInternetComponents(m_probe);
    if (m_state.InternetLevel == NoInternetComponents) {
        m_prompts.Message(QStringLiteral("Ihr System ist nicht aktuell genug:\r\rSie müssen "
                                         "zumindest den Internet Explorer V4.0 installiert haben!"),
            Prompts::Icon::Critical);
        return false;
    }

    m_state.IniFile = IniFilePath();
    for (int i = 0; i < kFieldCount; ++i)
        PropTB[size_t(i)]->setText(StoredField(i, m_state.IniFile));
    Btn(0)->setEnabled(CredentialsComplete());

    InitAutostartOption(*AutoStartChk, m_prompts);
    AutoUnloadChk->setCheckState(TickState(StoredSetting(Setting::AutoUnload)));
    Do3DChartChk->setCheckState(TickState(StoredSetting(Setting::Chart3D)));
    m_state.ProxyHost = StoredSetting(Setting::ProxyName);
    m_state.ProxyPortNumber = StoredPortNumber(StoredSetting(Setting::ProxyPort));
    // The box shows what a check uses: without a confirmed proxy none is used, whatever is
    // stored. Start-up writes nothing, so the stored option stays as it is.
    ProxyChk->setCheckState(ConfirmedProxy(true, m_state.ProxyHost, m_state.ProxyPortNumber)
            ? TickState(StoredSetting(Setting::UseProxy))
            : Qt::Unchecked);
    UsingLANChk->setCheckState(TickState(StoredSetting(Setting::UsingLAN)));
    // The third state only exists until start-up has set the box; users toggle two states.
    UsingLANChk->setTristate(false);

    m_state.AutostartRun
        = commandLine.trimmed().toUpper() == kAutostartSwitch && CredentialsComplete();

    m_tray->HookWindow(this);
    m_tray->TrayIconAdd(0, windowIcon(),
        QLatin1Char(' ') + kProductName + QStringLiteral(": Klicken für Dialog ... "));
    if (m_state.AutostartRun)
        HideWindow();
    m_state.LoadComplete = true;
    // The domain field is first in the tab order and has the focus when the window appears.
    PropTB[0]->setFocus();
    if (!m_state.AutostartRun)
        show();
    return true;
}
