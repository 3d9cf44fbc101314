/*
 * Runs Form1's start-up. Form_Load first lays out the window, picks the banner, records the layout
 * and restores the saved placement. It then stops with a message if the internet check gives level
 * 0. Otherwise it fills the four credential fields from the ini file and restores the option boxes
 * and proxy values from the settings. Last, it decides on an autostart run, adds the tray icon and
 * hides or shows the window. It returns false only in the level-0 case.
 */
#include "app/form1.h"

#include "app/clickable_image.h"
#include "app/program_state.h"
#include "app/prompts.h"
#include "app/twips.h"
#include "connection/connection_state.h"
#include "layout/resize_layout.h"
#include "query/traffic_chart.h"
#include "resources/artwork.h"
#include "system/autostart.h"
#include "system/ini_file.h"
#include "system/settings_store.h"
#include "system/window_placement.h"
#include "tray/tray_icon.h"
#include "util/day_boundaries.h"
#include "util/number_conversion.h"
#include "util/scramble.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace {

// Option values are stored as "0" and "1"; anything that does not read as 0 ticks the box.
Qt::CheckState StoredCheckState(const QString& stored)
{
    return NumberPrefixValue(stored) != 0 ? Qt::Checked : Qt::Unchecked;
}

qint32 RoundedPort(double value)
{
    // The negated comparison also catches NaN, since every comparison with NaN is false; any
    // magnitude at or above the qint32 maximum gives 0.
    if (!(std::abs(value) < double(std::numeric_limits<qint32>::max())))
        return 0;
    // nearbyint uses the current rounding mode, by default ties to even: 8080.5 gives 8080, 8081.5
    // gives 8082.
    return qint32(std::nearbyint(value));
}

} // namespace

bool Form1::CredentialsComplete() const
{
    // Field 1 may stay empty; fields 0, 2 and 3 are required, both for the button and for an
    // autostart run.
    return !PropTB[0]->text().isEmpty() && !PropTB[2]->text().isEmpty()
        && !PropTB[3]->text().isEmpty();
}

void Form1::CenterNoDataLabel()
{
    // Both centre offsets are worked out in twips from the two sizes and turned back into pixels
    // only for the move.
    const double top = (PixelsToTwips(Layer->height()) - PixelsToTwips(Label1->height())) / 2;
    const double left = (PixelsToTwips(Layer->width()) - PixelsToTwips(Label1->width())) / 2;
    Label1->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form1::ChooseBanner(const QDateTime& programFileTime, const QDateTime& now)
{
    // More than 60 day boundaries since the program file changed keeps Image1 and hides Image2.
    if (DayBoundaries(programFileTime, now) > 60) {
        Image2->hide();
        return;
    }
    Image1->hide();
    // The geometry is copied before the pixmap is made, because the banner is sized from Image2's
    // new size.
    Image2->setGeometry(Image1->geometry());
    Image2->setPixmap(PartnerBanner(Image2->size()));
}

ResizeTargets Form1::LayoutTargets()
{
    return {this, Frame1, Layer, MyChart, Frame2, Frame3};
}

bool Form1::Form_Load(const QString& commandLine)
{
    setWindowTitle(QStringLiteral("Quorvane"));
    ChooseBanner(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
        QDateTime::currentDateTime());
    CenterNoDataLabel();
    // The chart is fitted to Layer before the layout pass, so its geometry is part of what is
    // recorded.
    MyChart->setGeometry(0, 0, Layer->width(), Layer->height());
    ResizeAllControls(LayoutTargets(), -1);
    m_layoutRecorded = true;
    // The recorded size is also the smallest one; the adjust pass snaps back below it anyway,
    // but this way dragging the frame smaller does not flicker.
    setMinimumSize(size());
    RestoreWindowPlacement(*this);

    m_state.InternetLevel = CheckInternetComponents(m_probe);
    // A level of 0 ends the load before any setting is read.
    if (m_state.InternetLevel == 0) {
        m_prompts.Message(QStringLiteral("Ihr System ist nicht aktuell genug:\r\rSie müssen "
                                         "zumindest den Internet Explorer V4.0 installiert haben!"),
            Prompts::Icon::Critical);
        return false;
    }

    m_state.IniFile = IniFilePath();
    // Keys "0" to "3" of section "common" go to PropTB[0] to PropTB[3], each unscrambled.
    for (int i = 0; i <= 3; ++i) {
        const QString stored = ReadIniValue(
            QStringLiteral("common"), QString::number(i), QString(), m_state.IniFile);
        PropTB[size_t(i)]->setText(ScrambleText(stored, false));
    }
    Btn(0)->setEnabled(CredentialsComplete());

    InitAutostartOption(*AutoStartChk, m_prompts);
    AutoUnloadChk->setCheckState(StoredCheckState(GetAppSetting(QStringLiteral("AutoUnload"), 0)));
    Do3DChartChk->setCheckState(StoredCheckState(GetAppSetting(QStringLiteral("3D"), 0)));
    ProxyChk->setCheckState(StoredCheckState(GetAppSetting(QStringLiteral("UseProxy"), 0)));
    m_state.ProxyHost = GetAppSetting(QStringLiteral("ProxyName"), QStringLiteral("MeinProxy"));
    // With the default this is NumberPrefixValue("8080"), which gives 8080.0 and port 8080.
    m_state.ProxyPortNumber = RoundedPort(
        NumberPrefixValue(GetAppSetting(QStringLiteral("ProxyPort"), QStringLiteral("8080"))));
    UsingLANChk->setCheckState(StoredCheckState(GetAppSetting(QStringLiteral("LAN"), 0)));
    // The third state only exists until start-up has set the box; users toggle two states.
    UsingLANChk->setTristate(false);

    // The argument matches regardless of case and surrounding blanks, so " /autostart " counts;
    // incomplete credentials still show the window.
    m_state.AutostartRun
        = commandLine.trimmed().toUpper() == QStringLiteral("/AUTOSTART") && CredentialsComplete();

    m_tray->HookWindow(this);
    m_tray->TrayIconAdd(0, windowIcon(), QStringLiteral(" Quorvane: Klicken für Dialog ... "));
    // Hidden before LoadComplete is set, and shown only after the focus is placed.
    if (m_state.AutostartRun)
        hide();
    m_state.LoadComplete = true;
    // The domain field is first in the tab order and has the focus when the window appears.
    PropTB[0]->setFocus();
    if (!m_state.AutostartRun)
        show();
    return true;
}
