/*
 * Builds the main window and wires its parts together. The constructor lays the controls out at
 * fixed design positions given in twips and fits the caption font. It then creates the traffic
 * query, the desktop presence, the password handling and the traffic monitor, connecting each to
 * the window's status line and handlers, before the half-second ticker starts. A finished query's
 * page is combined with the limit field's current text and handed first to the monitor, then to
 * ApplyTrafficOutcome. The remaining methods serve the start-up: they pick a banner, center the
 * no-data notice and record the layout through ResizeAllControls.
 */
#include "ui/window/form1.h"

#include "core/evaluation/limit_rule.h"
#include "core/geometry/twips.h"
#include "core/program/day_boundaries.h"
#include "core/settings/settings_keys.h"
#include "core/window/apply_traffic_outcome.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "ui/chart/traffic_chart.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/tray_menu.h"
#include "ui/monitor/traffic_monitor.h"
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
// The status strip spans the full width and starts 6285 − 255 = 6030 twips from the top of the
// client area.
constexpr double kStatusHeight = 255;

// Bold is set on the frame's own font, and widgets created inside it take that weight as well
// unless they set their own font, which Child does.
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

// A read-only line edit painted with the button colour as its base, so it reads as a label while
// still having a place in the tab order and being paired with its field for screen readers.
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

QCheckBox* NewOptionBox(QWidget* parent, const QString& caption, const QRect& geometry)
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
    // The window is sized from the design's client area before any control exists; each control
    // then gets its own twip rectangle inside it.
    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    CreateControls();
    SetAccessibleNames(ScreenReaderParts());
    // Runs after CreateControls, because it measures each caption against the width its control
    // already has.
    FitCaptionFont();
    m_query = new TrafficQuery(&LoadedTransfer, this);
    // Started marks the query in the program state and wakes the ticker, which may be asleep while
    // nothing is pending.
    connect(m_query, &TrafficQuery::Started, this, [this] {
        m_state.QueryStarted();
        m_ticker.Wake();
    });
    connect(m_query, &TrafficQuery::StatusChanged, this, &Form1::ShowStatus);
    // m_monitor is read only when this lambda runs; it is assigned further down in this
    // constructor.
    connect(m_query, &TrafficQuery::Evaluated, this, [this](const TrafficOutcome& page) {
        // The limit field as it reads when the page has arrived: an edit made meanwhile counts.
        const TrafficOutcome outcome
            = WithLimit(page, LimitFromField(m_ui.propTB[LimitField]->text()));
        m_monitor->TakeOutcome(outcome); // watch: history, forecast, notification first
        ApplyTrafficOutcome(outcome, m_state, *this, m_prompts);
    });
    m_desktop = new DesktopPresence(*this, m_state);
    // The password handling works on the domain, login and password fields directly; its status
    // texts go to the status line and its Loaded signal goes to PasswordLoaded.
    m_password = new WindowPassword(keyring, *m_ui.propTB[DomainField], *m_ui.propTB[LoginField],
        *m_ui.propTB[PasswordField], this);
    connect(m_password, &WindowPassword::Status, this, &Form1::ShowStatus);
    connect(m_password, &WindowPassword::Loaded, this, &Form1::PasswordLoaded);
    // Connected only once m_desktop and m_password exist: the hide button calls m_desktop, and
    // validating a field calls m_password.
    ConnectHandlers();
    // watch: what the window lends the history, forecast, re-checks and the tray menu.
    m_monitor = new TrafficMonitor(
        {this, &m_state, m_query, &m_desktop->Tray(), m_ui.statusBar, m_ui.myChart,
            [this] { return m_ui.propTB[DomainField]->text(); }, [this] { return Online(); },
            [this] { return m_state.LoadComplete() && !m_unloaded; },
            [this] { return CredentialsComplete(); }, [this] { m_desktop->TrayIconAction(); },
            [this] { StartTrafficQuery(); }, [this] { RequestClose(CloseReason::Program); },
            [this](const QString& text) { ShowStatus(text); }},
        this);
    // When the window is unloaded for good, the monitor stops with it.
    connect(this, &Form1::Unloaded, m_monitor, &TrafficMonitor::Stop);
    // The menu's first entry hides the window while it is shown, as "&Ausblenden" does.
    m_monitor->Menu().FollowWindow(this);
    connect(
        &m_monitor->Menu(), &TrayMenu::HideWindowChosen, m_desktop, &DesktopPresence::HideWindow);
    // The ticker runs from the moment the window exists until it is unloaded; it sleeps while
    // there is neither an automatic query to start nor a status line to blank.
    m_ticker.SetPending([this] { return m_state.TickerPending(); });
    // While awake, the ticker fires every 500 ms and runs Ticker_Timer.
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
    // The loader is a temporary that lives only for this call and works through this window's
    // StartupWindow side.
    return StartupLoader(*this, m_state, m_prompts, m_probe).Run(commandLine);
}

void Form1::ShowRequested()
{
    // Before start-up has completed, a request from a second start of the program is ignored.
    if (m_state.LoadComplete())
        m_desktop->TrayIconAction();
}

void Form1::EndOnTerminationSignals()
{
    m_desktop->EndOnTerminationSignals();
}

void Form1::CreateControls()
{
    m_ui.frame1
        = Frame(this, QStringLiteral("Monatlicher Traffic in MB"), TwipsRect(60, 60, 4755, 5895));
    // The layer fills the inside of the frame and holds both the chart and the notice, so
    // RecordLayout can size the chart to it.
    m_ui.layer = Child<QWidget>(m_ui.frame1, TwipsRect(120, 300, 4515, 5415));
    m_ui.label1 = Child<QLabel>(m_ui.layer, TwipsRect(2640, 600, 3975, 195));
    m_ui.label1->setText(QStringLiteral("Es liegen noch noch keine Daten zur Auswertung vor ..."));
    m_ui.label1->setAlignment(Qt::AlignCenter);
    QPalette red = m_ui.label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ui.label1->setPalette(red);
    // Created after the label, so the chart lies above it once it is shown.
    m_ui.myChart = Child<TrafficChart>(m_ui.layer, TwipsRect(180, 120, 4155, 4755));

    m_ui.frame2 = Frame(this, QStringLiteral("Einstellungen"), TwipsRect(4920, 60, 3375, 3735));
    m_ui.captions[DomainField]
        = CaptionField(m_ui.frame2, QStringLiteral("Domain-Name"), TwipsRect(180, 360, 1515, 315));
    m_ui.propTB[DomainField] = Child<QLineEdit>(m_ui.frame2, TwipsRect(1680, 360, 1515, 315));
    m_ui.propTB[DomainField]->setToolTip(QStringLiteral(
        "Der Domain-Name Ihrer Website (www.example.org): Quorvane liest dann die Seite "
        "/logs/traffic.html.\nOder die ganze Adresse Ihrer Statistikseite mit http:// oder "
        "https:// (https://www.example.org/awstats/awstats.pl?config=www.example.org), auch "
        "von Webalizer oder AWStats."));
    m_ui.captions[LoginField]
        = CaptionField(m_ui.frame2, QStringLiteral("Login"), TwipsRect(180, 720, 1515, 315));
    m_ui.propTB[LoginField] = Child<QLineEdit>(m_ui.frame2, TwipsRect(1680, 720, 1515, 315));
    m_ui.captions[PasswordField]
        = CaptionField(m_ui.frame2, QStringLiteral("Passwort"), TwipsRect(180, 1080, 1515, 315));
    m_ui.propTB[PasswordField] = Child<QLineEdit>(m_ui.frame2, TwipsRect(1680, 1080, 1515, 315));
    m_ui.propTB[PasswordField]->setEchoMode(QLineEdit::Password);
    m_ui.propTB[PasswordField]->setStyle(new PasswordStarStyle(m_ui.propTB[PasswordField]));
    m_ui.captions[LimitField]
        = CaptionField(m_ui.frame2, QStringLiteral("Limit in MB"), TwipsRect(180, 1440, 1515, 315));
    m_ui.propTB[LimitField] = Child<QLineEdit>(m_ui.frame2, TwipsRect(1680, 1440, 1515, 315));
    m_ui.usingLANChk = NewOptionBox(
        m_ui.frame2, QStringLiteral("Benutze &LAN"), TwipsRect(180, 1800, 2175, 375));
    m_ui.usingLANChk->setTristate(true);
    // The LAN box has three states and starts in the third one. This runs before ConnectHandlers,
    // so setting it stores nothing.
    m_ui.usingLANChk->setCheckState(Qt::PartiallyChecked);
    m_ui.proxyChk = NewOptionBox(
        m_ui.frame2, QStringLiteral("Benutze Prox&y"), TwipsRect(180, 2160, 1995, 375));
    m_ui.autoStartChk
        = NewOptionBox(m_ui.frame2, QStringLiteral("Auto&start"), TwipsRect(180, 2520, 1365, 375));
    m_ui.autoUnloadChk
        = NewOptionBox(m_ui.frame2, QStringLiteral("Autosto&p"), TwipsRect(180, 2880, 1725, 375));
    m_ui.do3DChartChk = NewOptionBox(
        m_ui.frame2, QStringLiteral("3D-Darstelllung"), TwipsRect(180, 3240, 2295, 375));

    m_ui.frame3 = Frame(this, QStringLiteral("Steuerung"), TwipsRect(4920, 3900, 3375, 2055));
    // Each button is stored in its ButtonIndex slot. Auto-default is off, so no button becomes the
    // default button when it takes the focus.
    const auto button
        = [this](ButtonIndex index, const QString& caption, const QRect& geometry, bool bold) {
              auto* b = new QPushButton(caption, m_ui.frame3);
              QFont font = b->font();
              font.setBold(bold);
              b->setFont(font);
              b->setGeometry(geometry);
              b->setAutoDefault(false);
              m_ui.buttons[size_t(index)] = b;
          };
    button(CheckButton, QStringLiteral("&Prüfen"), TwipsRect(180, 360, 1305, 375), true);
    button(HideButton, QStringLiteral("&Ausblenden"), TwipsRect(1560, 360, 1635, 375), true);
    button(InfoButton, QStringLiteral("&Info"), TwipsRect(180, 840, 915, 375), false);
    button(HelpButton, QStringLiteral("&Hilfe"), TwipsRect(1140, 840, 1035, 375), false);
    button(EndButton, QStringLiteral("&Ende"), TwipsRect(2220, 840, 975, 375), false);
    // Both banners are created here; ChooseBanner later hides one of them.
    m_ui.image1 = Child<ClickableImage>(m_ui.frame3, TwipsRect(180, 1380, 3015, 495));
    m_ui.image1->SetArtwork(MakerBanner);
    m_ui.image1->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Velmorin-Programme kennenzulernen ..."));
    m_ui.image2 = Child<ClickableImage>(m_ui.frame3, TwipsRect(840, 1560, 885, 510));
    m_ui.image2->SetArtwork(PartnerBanner);
    m_ui.image2->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Programme unseres Partner-Magazins zu "
        "entdecken ..."));

    m_ui.statusBar = new QStatusBar(this);
    m_ui.statusBar->setSizeGripEnabled(false);
    m_ui.statusBar->setGeometry(
        TwipsRect(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight));
    m_ui.statusDisplay = new QLabel(m_ui.statusBar);
    // Stretch 1 lets the label take the whole width of the bar.
    m_ui.statusBar->addWidget(m_ui.statusDisplay, 1);

    // The tab order of the design: the four fields, the options, the buttons, then the
    // caption fields.
    const QList<QWidget*> tabOrder = {m_ui.propTB[DomainField], m_ui.propTB[LoginField],
        m_ui.propTB[PasswordField], m_ui.propTB[LimitField], m_ui.usingLANChk, m_ui.proxyChk,
        m_ui.autoStartChk, m_ui.autoUnloadChk, m_ui.do3DChartChk, m_ui.buttons[CheckButton],
        m_ui.buttons[HideButton], m_ui.buttons[InfoButton], m_ui.buttons[HelpButton],
        m_ui.buttons[EndButton], m_ui.captions[LimitField], m_ui.captions[LoginField],
        m_ui.captions[PasswordField], m_ui.captions[DomainField]};
    // Chains the 18 widgets pairwise in 17 calls, each call placing a widget right after the one
    // before it.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void Form1::CenterNoDataLabel()
{
    // Computed in twips and converted back. With the design's layer of 4515 × 5415 twips and label
    // of 3975 × 195 twips, the label lands at left 270 and top 2610.
    const double top
        = (PixelsToTwips(m_ui.layer->height()) - PixelsToTwips(m_ui.label1->height())) / 2;
    const double left
        = (PixelsToTwips(m_ui.layer->width()) - PixelsToTwips(m_ui.label1->width())) / 2;
    m_ui.label1->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form1::ChooseBanner(const QDateTime& programFileTime, const QDateTime& now)
{
    // When DayBoundaries gives more than 60, only the maker's banner stays. Otherwise the maker's
    // banner is hidden and the partner's takes its exact rectangle: 60 shows the partner's banner,
    // 61 the maker's.
    if (DayBoundaries(programFileTime, now) > 60) {
        m_ui.image2->hide();
        return;
    }
    m_ui.image1->hide();
    m_ui.image2->setGeometry(m_ui.image1->geometry());
}

AccessibleParts Form1::ScreenReaderParts() const
{
    AccessibleParts parts;
    // One pair for each field index from 0 to kFieldCount − 1, each field paired with the caption
    // beside it.
    for (int i = 0; i < kFieldCount; ++i)
        parts.fields.append(
            AccessibleParts::Field {m_ui.propTB[size_t(i)], m_ui.captions[size_t(i)]});
    parts.chart = m_ui.myChart;
    parts.chartPane = m_ui.layer;
    parts.noDataNotice = m_ui.label1;
    parts.makerBanner = m_ui.image1;
    parts.partnerBanner = m_ui.image2;
    parts.status = m_ui.statusDisplay;
    return parts;
}

ResizeTargets Form1::LayoutTargets()
{
    return {this, m_ui.frame1, m_ui.layer, m_ui.myChart, m_ui.frame2, m_ui.frame3};
}

void Form1::RecordLayout()
{
    // The notice is centered and the chart stretched over the whole layer before the geometry goes
    // to ResizeAllControls, so the recorded layout already includes both.
    CenterNoDataLabel();
    m_ui.myChart->setGeometry(0, 0, m_ui.layer->width(), m_ui.layer->height());
    ResizeAllControls(LayoutTargets(), kRecordLayout);
    m_layoutRecorded = true;
}
