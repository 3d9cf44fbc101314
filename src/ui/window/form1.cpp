#include "ui/window/form1.h"

#include "core/connection/connection_state.h"
#include "core/geometry/twips.h"
#include "core/program/day_boundaries.h"
#include "core/settings/settings_keys.h"
#include "core/window/apply_traffic_outcome.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/tray_menu.h"
#include "ui/monitor/traffic_watch.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/clickable_image.h"
#include "ui/widgets/password_star_style.h"
#include "ui/window/accessible_names.h"
#include "ui/window/loaded_transfer.h"
#include "ui/window/startup_loader.h"
#include "ui/window/window_password.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Client area at design time, in twips; the status line is its bottom strip.
constexpr double kClientWidth = 8370;
constexpr double kClientHeight = 6285;
constexpr double kStatusHeight = 255;

QGroupBox* Frame(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* frame = new QGroupBox(caption, parent);
    QFont font = frame->font();
    font.setBold(true);
    frame->setFont(font);
    frame->setGeometry(geometry);
    return frame;
}

// The frames' children keep the normal weight; only the frame captions are bold.
template <typename Widget> Widget* Child(QWidget* parent, const QRect& geometry)
{
    auto* widget = new Widget(parent);
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit* CaptionField(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* field = Child<QLineEdit>(parent, geometry);
    field->setText(caption);
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    return field;
}

QCheckBox* OptionBox(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* box = Child<QCheckBox>(parent, geometry);
    box->setText(caption);
    return box;
}

} // namespace

Form1::Form1(ProgramState& state, Prompts& prompts, const ConnectionProbe& probe, Keyring& keyring,
    QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_prompts(prompts)
    , m_probe(probe)
{
    setWindowIcon(ProgramIcon());
    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    CreateControls();
    SetAccessibleNames(*this);
    FitCaptionFont();
    m_query = new TrafficQuery(&LoadedTransfer, this);
    connect(m_query, &TrafficQuery::Started, this, [this] {
        m_state.StatusTickCount = 0;
        m_state.StatusTimerActive = true;
        m_ticker.Wake();
    });
    connect(m_query, &TrafficQuery::StatusChanged, this, &Form1::SetStatusText);
    connect(m_propTB[LimitField], &QLineEdit::textChanged, m_query, &TrafficQuery::SetLimitText);
    connect(m_query, &TrafficQuery::Evaluated, this, [this](const TrafficOutcome& outcome) {
        m_watch->TakeOutcome(outcome); // watch: history, forecast, notification first
        ApplyTrafficOutcome(outcome, m_state, *this, m_prompts);
    });
    m_desktop = new DesktopPresence(*this, m_state);
    m_password = new WindowPassword(
        keyring, *m_propTB[DomainField], *m_propTB[LoginField], *m_propTB[PasswordField], this);
    connect(m_password, &WindowPassword::Status, this, &Form1::ShowStatus);
    connect(m_password, &WindowPassword::Loaded, this, &Form1::PasswordLoaded);
    ConnectHandlers();
    // watch: what the window lends the history, forecast, re-checks and the tray menu.
    m_watch = new TrafficWatch(
        {this, &m_state, m_query, &m_desktop->Tray(), m_statusBar, m_myChart,
            [this] { return m_propTB[DomainField]->text(); },
            [this] {
                const bool useLAN = m_usingLANChk->checkState() != Qt::Unchecked;
                return !ConnectionDescription(m_state.InternetLevel, useLAN, m_probe).isEmpty();
            },
            [this] { return m_state.LoadComplete && !m_unloaded; },
            [this] { return CredentialsComplete(); }, [this] { m_desktop->TrayIconAction(); },
            [this] { StartTrafficQuery(); }, [this] { RequestClose(CloseReason::Program); },
            [this](const QString& text) { ShowStatus(text); }},
        this);
    connect(this, &Form1::Unloaded, m_watch, &TrafficWatch::Stop);
    // The menu's first entry hides the window while it is shown, as "&Ausblenden" does.
    m_watch->Menu().FollowWindow(this);
    connect(&m_watch->Menu(), &TrayMenu::HideWindowChosen, m_desktop, &DesktopPresence::HideWindow);
    // The ticker runs from the moment the window exists until it is unloaded; it sleeps while
    // there is neither an automatic query to start nor a status line to blank.
    m_ticker.SetPending([this] {
        return (m_state.AutostartRun && !m_state.AutoQueryStarted) || m_state.StatusTimerActive;
    });
    m_ticker.setInterval(500);
    m_ticker.start();
}

Form1::~Form1()
{
    // Hiding during the base class's destruction still reports focus changes; they must not
    // reach the handlers of a window that is already half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

bool Form1::Form_Load(const QString& commandLine)
{
    return StartupLoader(*this, m_state, m_prompts, m_probe).Run(commandLine);
}

QPushButton* Form1::Btn(ButtonIndex index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

QLineEdit* Form1::PropTB(FieldIndex index) const
{
    return index >= 0 && index < kFieldCount ? m_propTB[size_t(index)] : nullptr;
}

QLineEdit* Form1::FieldCaption(FieldIndex index) const
{
    return index >= 0 && index < kFieldCount ? m_captions[size_t(index)] : nullptr;
}

void Form1::CreateControls()
{
    m_frame1
        = Frame(this, QStringLiteral("Monatlicher Traffic in MB"), TwipsRect(60, 60, 4755, 5895));
    m_layer = Child<QWidget>(m_frame1, TwipsRect(120, 300, 4515, 5415));
    m_label1 = Child<QLabel>(m_layer, TwipsRect(2640, 600, 3975, 195));
    m_label1->setText(QStringLiteral("Es liegen noch noch keine Daten zur Auswertung vor ..."));
    m_label1->setAlignment(Qt::AlignCenter);
    QPalette red = m_label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_label1->setPalette(red);
    // Created after the label, so the chart lies above it once it is shown.
    m_myChart = Child<TrafficChart>(m_layer, TwipsRect(180, 120, 4155, 4755));

    m_frame2 = Frame(this, QStringLiteral("Einstellungen"), TwipsRect(4920, 60, 3375, 3735));
    m_captions[DomainField]
        = CaptionField(m_frame2, QStringLiteral("Domain-Name"), TwipsRect(180, 360, 1515, 315));
    m_propTB[DomainField] = Child<QLineEdit>(m_frame2, TwipsRect(1680, 360, 1515, 315));
    m_captions[LoginField]
        = CaptionField(m_frame2, QStringLiteral("Login"), TwipsRect(180, 720, 1515, 315));
    m_propTB[LoginField] = Child<QLineEdit>(m_frame2, TwipsRect(1680, 720, 1515, 315));
    m_captions[PasswordField]
        = CaptionField(m_frame2, QStringLiteral("Passwort"), TwipsRect(180, 1080, 1515, 315));
    m_propTB[PasswordField] = Child<QLineEdit>(m_frame2, TwipsRect(1680, 1080, 1515, 315));
    m_propTB[PasswordField]->setEchoMode(QLineEdit::Password);
    m_propTB[PasswordField]->setStyle(new PasswordStarStyle(m_propTB[PasswordField]));
    m_captions[LimitField]
        = CaptionField(m_frame2, QStringLiteral("Limit in MB"), TwipsRect(180, 1440, 1515, 315));
    m_propTB[LimitField] = Child<QLineEdit>(m_frame2, TwipsRect(1680, 1440, 1515, 315));
    m_usingLANChk
        = OptionBox(m_frame2, QStringLiteral("Benutze &LAN"), TwipsRect(180, 1800, 2175, 375));
    m_usingLANChk->setTristate(true);
    m_usingLANChk->setCheckState(Qt::PartiallyChecked);
    m_proxyChk
        = OptionBox(m_frame2, QStringLiteral("Benutze Prox&y"), TwipsRect(180, 2160, 1995, 375));
    m_autoStartChk
        = OptionBox(m_frame2, QStringLiteral("Auto&start"), TwipsRect(180, 2520, 1365, 375));
    m_autoUnloadChk
        = OptionBox(m_frame2, QStringLiteral("Autosto&p"), TwipsRect(180, 2880, 1725, 375));
    m_do3DChartChk
        = OptionBox(m_frame2, QStringLiteral("3D-Darstelllung"), TwipsRect(180, 3240, 2295, 375));

    m_frame3 = Frame(this, QStringLiteral("Steuerung"), TwipsRect(4920, 3900, 3375, 2055));
    const auto button
        = [this](ButtonIndex index, const QString& caption, const QRect& geometry, bool bold) {
              auto* b = new QPushButton(caption, m_frame3);
              QFont font = b->font();
              font.setBold(bold);
              b->setFont(font);
              b->setGeometry(geometry);
              b->setAutoDefault(false);
              m_buttons[size_t(index)] = b;
          };
    button(CheckButton, QStringLiteral("&Prüfen"), TwipsRect(180, 360, 1305, 375), true);
    button(HideButton, QStringLiteral("&Ausblenden"), TwipsRect(1560, 360, 1635, 375), true);
    button(InfoButton, QStringLiteral("&Info"), TwipsRect(180, 840, 915, 375), false);
    button(HelpButton, QStringLiteral("&Hilfe"), TwipsRect(1140, 840, 1035, 375), false);
    button(EndButton, QStringLiteral("&Ende"), TwipsRect(2220, 840, 975, 375), false);
    m_image1 = Child<ClickableImage>(m_frame3, TwipsRect(180, 1380, 3015, 495));
    m_image1->SetArtwork(MakerBanner);
    m_image1->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Velmorin-Programme kennenzulernen ..."));
    m_image2 = Child<ClickableImage>(m_frame3, TwipsRect(840, 1560, 885, 510));
    m_image2->SetArtwork(PartnerBanner);
    m_image2->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Programme unseres Partner-Magazins zu "
        "entdecken ..."));

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setGeometry(
        TwipsRect(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight));
    m_statusDisplay = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusDisplay, 1);

    // The tab order of the design: the four fields, the options, the buttons, then the
    // caption fields.
    const QList<QWidget*> tabOrder = {m_propTB[DomainField], m_propTB[LoginField],
        m_propTB[PasswordField], m_propTB[LimitField], m_usingLANChk, m_proxyChk, m_autoStartChk,
        m_autoUnloadChk, m_do3DChartChk, Btn(CheckButton), Btn(HideButton), Btn(InfoButton),
        Btn(HelpButton), Btn(EndButton), m_captions[LimitField], m_captions[LoginField],
        m_captions[PasswordField], m_captions[DomainField]};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void Form1::CenterNoDataLabel()
{
    const double top = (PixelsToTwips(m_layer->height()) - PixelsToTwips(m_label1->height())) / 2;
    const double left = (PixelsToTwips(m_layer->width()) - PixelsToTwips(m_label1->width())) / 2;
    m_label1->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form1::ChooseBanner(const QDateTime& programFileTime, const QDateTime& now)
{
    if (DayBoundaries(programFileTime, now) > 60) {
        m_image2->hide();
        return;
    }
    m_image1->hide();
    m_image2->setGeometry(m_image1->geometry());
}

ResizeTargets Form1::LayoutTargets()
{
    return {this, m_frame1, m_layer, m_myChart, m_frame2, m_frame3};
}

void Form1::RecordLayout()
{
    ResizeAllControls(LayoutTargets(), kRecordLayout);
    m_layoutRecorded = true;
}
