/*
 * Builds the main window from design-time twips: three bold group boxes for the chart, the
 * settings and the controls, a status bar along the bottom strip, and buttons stored by index. The
 * constructor then connects a TrafficQuery, a TrayIcon and a TrafficWatch. Each outcome of the
 * query goes first to the watch and then to ApplyTrafficOutcome. The watch gets callbacks into the
 * window for the domain, whether a connection exists, readiness, complete credentials, the tray
 * action, starting a query, closing and the status text. The half-second Ticker runs from
 * construction onward.
 */
#include "ui/form1.h"

#include "core/connection/connection_state.h"
#include "core/geometry/twips.h"
#include "core/settings/settings_keys.h"
#include "core/window/apply_traffic_outcome.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "ui/accessible_names.h"
#include "ui/artwork.h"
#include "ui/chart/traffic_chart.h"
#include "ui/traffic_watch.h"
#include "ui/tray_icon.h"
#include "ui/widgets/clickable_image.h"
#include "ui/widgets/password_star_style.h"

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
// The status strip is 255 of the 6285 twips, so it starts at 6030.
constexpr double kClientHeight = 6285;
constexpr double kStatusHeight = 255;

// The frame's own font is copied and only the weight changes, so family and size stay as they are.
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
    // Qt passes a parent's font down to its children, so without resetting the weight here every
    // child would inherit the frame's bold.
    auto* widget = new Widget(parent);
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
    widget->setGeometry(geometry);
    return widget;
}

// A read-only line edit painted in the button colour looks like a label but can still take focus,
// which is why the caption fields appear in the tab order.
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

Form1::Form1(ProgramState& state, Prompts& prompts, const ConnectionProbe& probe, QWidget* parent)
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
    // Parented to the window, so it is deleted with it.
    m_query = new TrafficQuery(this);
    connect(m_query, &TrafficQuery::Started, this, [this] {
        // Each new query restarts the status tick count from zero.
        m_state.StatusTickCount = 0;
        m_state.StatusTimerActive = true;
    });
    connect(m_query, &TrafficQuery::StatusChanged, this, &Form1::SetStatusText);
    // Every edit of that field reaches the query at once, not only when a check starts.
    connect(PropTB[LimitField], &QLineEdit::textChanged, m_query, &TrafficQuery::SetLimitText);
    // m_watch is assigned only further down; this lambda reads it when the query evaluates, not
    // when it is connected.
    connect(m_query, &TrafficQuery::Evaluated, this, [this](const TrafficOutcome& outcome) {
        m_watch->TakeOutcome(outcome); // watch: history, forecast, notification first
        ApplyTrafficOutcome(outcome, m_state, *this, m_prompts);
    });
    // The tray icon must exist before the watch below, which receives m_tray.
    m_tray = new TrayIcon(this);
    ConnectHandlers();
    // watch: what the window lends the history, forecast, re-checks and the tray menu.
    m_watch = new TrafficWatch(
        {this, &m_state, m_query, m_tray, m_statusBar, MyChart,
            [this] { return PropTB[DomainField]->text(); },
            [this] {
                // Checked and PartiallyChecked both count as using LAN, so the initial partial
                // state counts as on. A connection counts as present when ConnectionDescription
                // returns a non-empty text.
                const bool useLAN = UsingLANChk->checkState() != Qt::Unchecked;
                return !ConnectionDescription(m_state.InternetLevel, useLAN, m_probe).isEmpty();
            },
            [this] { return m_state.LoadComplete && !m_unloaded; },
            [this] { return CredentialsComplete(); }, [this] { TrayIconAction(); },
            [this] { StartTrafficQuery(); }, [this] { RequestClose(CloseReason::Program); },
            [this](const QString& text) { ShowStatus(text); }},
        this);
    // Once the window is unloaded, the watch stops.
    connect(this, &Form1::Unloaded, m_watch, &TrafficWatch::Stop);
    // The ticker runs from the moment the window exists until it is unloaded.
    Ticker.setInterval(500);
    // Ticks every 500 ms.
    Ticker.start();
}

Form1::~Form1()
{
    // Hiding during the base class's destruction still reports focus changes; they must not
    // reach the handlers of a window that is already half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

QPushButton* Form1::Btn(int index) const
{
    // Only indices 0, 1, 20, 21 and 22 receive buttons in CreateControls. An index outside the
    // array gives nullptr.
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void Form1::CreateControls()
{
    Frame1
        = Frame(this, QStringLiteral("Monatlicher Traffic in MB"), TwipsRect(60, 60, 4755, 5895));
    // Layer sits inside Frame1's border and holds both the label and the chart.
    Layer = Child<QWidget>(Frame1, TwipsRect(120, 300, 4515, 5415));
    Label1 = Child<QLabel>(Layer, TwipsRect(2640, 600, 3975, 195));
    Label1->setText(QStringLiteral("Es liegen noch noch keine Daten zur Auswertung vor ..."));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    // Created after the label, so the chart lies above it once it is shown.
    MyChart = Child<TrafficChart>(Layer, TwipsRect(180, 120, 4155, 4755));

    Frame2 = Frame(this, QStringLiteral("Einstellungen"), TwipsRect(4920, 60, 3375, 3735));
    // Each row pairs a caption field with an entry field: 9 and 0 for the domain, 6 and 2 for the
    // login, 7 and 3 for the password, and 8 and 1 for the limit.
    PropTB[9] = CaptionField(Frame2, QStringLiteral("Domain-Name"), TwipsRect(180, 360, 1515, 315));
    PropTB[0] = Child<QLineEdit>(Frame2, TwipsRect(1680, 360, 1515, 315));
    PropTB[6] = CaptionField(Frame2, QStringLiteral("Login"), TwipsRect(180, 720, 1515, 315));
    PropTB[2] = Child<QLineEdit>(Frame2, TwipsRect(1680, 720, 1515, 315));
    PropTB[7] = CaptionField(Frame2, QStringLiteral("Passwort"), TwipsRect(180, 1080, 1515, 315));
    PropTB[3] = Child<QLineEdit>(Frame2, TwipsRect(1680, 1080, 1515, 315));
    PropTB[3]->setEchoMode(QLineEdit::Password);
    // The style is parented to the field so that it is deleted with it; setStyle does not take
    // ownership.
    PropTB[3]->setStyle(new PasswordStarStyle(PropTB[3]));
    PropTB[8]
        = CaptionField(Frame2, QStringLiteral("Limit in MB"), TwipsRect(180, 1440, 1515, 315));
    PropTB[1] = Child<QLineEdit>(Frame2, TwipsRect(1680, 1440, 1515, 315));
    UsingLANChk
        = OptionBox(Frame2, QStringLiteral("Benutze &LAN"), TwipsRect(180, 1800, 2175, 375));
    // Starts in the third, partial state, which the connection check above treats as on.
    UsingLANChk->setTristate(true);
    UsingLANChk->setCheckState(Qt::PartiallyChecked);
    ProxyChk = OptionBox(Frame2, QStringLiteral("Benutze Prox&y"), TwipsRect(180, 2160, 1995, 375));
    AutoStartChk = OptionBox(Frame2, QStringLiteral("Auto&start"), TwipsRect(180, 2520, 1365, 375));
    AutoUnloadChk = OptionBox(Frame2, QStringLiteral("Autosto&p"), TwipsRect(180, 2880, 1725, 375));
    Do3DChartChk
        = OptionBox(Frame2, QStringLiteral("3D-Darstelllung"), TwipsRect(180, 3240, 2295, 375));

    Frame3 = Frame(this, QStringLiteral("Steuerung"), TwipsRect(4920, 3900, 3375, 2055));
    const auto button
        = [this](int index, const QString& caption, const QRect& geometry, bool bold) {
              auto* b = new QPushButton(caption, Frame3);
              QFont font = b->font();
              font.setBold(bold);
              b->setFont(font);
              b->setGeometry(geometry);
              b->setAutoDefault(false);
              // The indices go up to 22, so m_buttons needs at least 23 entries.
              m_buttons[size_t(index)] = b;
          };
    button(0, QStringLiteral("&Prüfen"), TwipsRect(180, 360, 1305, 375), true);
    button(1, QStringLiteral("&Ausblenden"), TwipsRect(1560, 360, 1635, 375), true);
    button(20, QStringLiteral("&Info"), TwipsRect(180, 840, 915, 375), false);
    button(21, QStringLiteral("&Hilfe"), TwipsRect(1140, 840, 1035, 375), false);
    button(22, QStringLiteral("&Ende"), TwipsRect(2220, 840, 975, 375), false);
    Image1 = Child<ClickableImage>(Frame3, TwipsRect(180, 1380, 3015, 495));
    Image1->SetArtwork(MakerBanner);
    Image1->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Velmorin-Programme kennenzulernen ..."));
    // Image2 (840–1725 wide, 1560–2070 high, in twips) overlaps Image1 (180–3195, 1380–1875).
    // Because it is created later, it lies on top.
    Image2 = Child<ClickableImage>(Frame3, TwipsRect(840, 1560, 885, 510));
    Image2->SetArtwork(PartnerBanner);
    Image2->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Programme unseres Partner-Magazins zu "
        "entdecken ..."));

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    // This is the bottom strip: from 6030 twips down to 6285, across the full 8370 width.
    m_statusBar->setGeometry(
        TwipsRect(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight));
    StatusDisplay = new QLabel(m_statusBar);
    // Stretch 1 lets the label take the whole width of the bar.
    m_statusBar->addWidget(StatusDisplay, 1);

    // The tab order of the design: the four fields, the options, the buttons, then the
    // caption fields.
    const QList<QWidget*> tabOrder = {PropTB[0], PropTB[2], PropTB[3], PropTB[1], UsingLANChk,
        ProxyChk, AutoStartChk, AutoUnloadChk, Do3DChartChk, Btn(0), Btn(1), Btn(20), Btn(21),
        Btn(22), PropTB[8], PropTB[6], PropTB[7], PropTB[9]};
    // Each call puts an entry after its predecessor, so the 18 widgets are chained in 17 calls.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}
