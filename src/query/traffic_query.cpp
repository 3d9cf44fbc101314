/*
 * Drives one statistics query from start to chart. StartTrafficQuery builds the address, picks the
 * proxy and starts the TransferClient. Its state changes lead either to ReadResponseBody or to
 * EvaluateTrafficPage with a failure text. Evaluation parses the page, fills the chart, may warn
 * once about the limit and clears the autostart flags. A generation counter lets a body read that
 * outlives a cancel or a restart drop its result.
 */
#include "query/traffic_query.h"

#include "app/program_state.h"
#include "app/prompts.h"
#include "query/page_evaluation.h"
#include "query/statistics_address.h"
#include "query/traffic_window.h"
#include "query/transfer_client.h"
#include "util/placeholders.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// This is the size asked of each ReadChunk call; the body loop repeats until a chunk adds nothing.
constexpr qsizetype kChunkSize = 1024;

const char kFailureStatus[] = "Daten können nicht ausgewertet werden";
const char kFailureMessage[]
    = "Bei den erhaltenen Daten handelt es sich offenbar nicht um Ihre Web-Statistik.\\n\\nBitte "
      "überprüfen Sie Domain-Namen, Login, Passwort und ggf. auch Ihre Verbindung.";
const char kWarningMessage[]
    = "Warnung:\\n\\nDas Traffic-Limit für diese Website liegt bei %2 MB.\\n\\nZurzeit sind "
      "bereits %1 MB aufgelaufen!";

enum FieldIndex { DomainField = 0, LimitField = 1, LoginField = 2, PasswordField = 3 };

// Prefixes the code, e.g. 404 and "Not Found" give "404: Not Found".
QString FailureText(int code, const QString& text)
{
    return QString::number(code) + QStringLiteral(": ") + text;
}

} // namespace

TrafficQuery::TrafficQuery(
    ProgramState& state, TrafficWindow& window, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_window(window)
    , m_prompts(prompts)
    , m_transfer(new TransferClient(this))
{
    connect(m_transfer, &TransferClient::StateChanged, this, &TrafficQuery::InetCtrl_StateChanged);
}

TrafficQuery::~TrafficQuery() = default;

void TrafficQuery::StartTrafficQuery()
{
    if (m_transfer->StillExecuting() || !m_window.CredentialsComplete())
        return;
    m_state.StatusTickCount = 0;
    m_state.StatusTimerActive = true;
    ShowStatus(QStringLiteral("Starte Anfrage an Server..."));

    const QUrl address = StatisticsAddress(m_window.FieldText(DomainField),
        m_window.FieldText(LoginField), m_window.FieldText(PasswordField));
    // The port is clamped into 0..65535 before the narrowing to quint16, so e.g. 70000 becomes
    // 65535 rather than wrapping.
    if (m_window.UseProxyChecked())
        m_transfer->UseHttpProxy(
            m_state.ProxyHost, quint16(qBound(0, int(m_state.ProxyPortNumber), 65535)));
    else
        m_transfer->UseSystemProxy();
    // A new generation makes any body read still in progress for an earlier transfer discard its
    // result.
    ++m_transferGeneration;
    // An address that is no address fails inside the transfer and takes the failure path.
    m_transfer->Execute(address);
}

void TrafficQuery::ShowStatus(const QString& text)
{
    m_window.SetStatusText(QLatin1Char(' ') + text);
}

void TrafficQuery::CancelTransfer()
{
    // Bumped first, so a ReadResponseBody loop running further up the stack sees the change and
    // stops.
    ++m_transferGeneration;
    m_transfer->Cancel();
    // Events are processed while waiting, so other handlers run here.
    while (m_transfer->StillExecuting())
        QCoreApplication::processEvents();
}

bool TrafficQuery::StillExecuting() const
{
    return m_transfer->StillExecuting();
}

void TrafficQuery::InetCtrl_StateChanged(int state)
{
    switch (state) {
    case TransferClient::kStateFailed:
        // A failure goes to evaluation as not complete, which cancels the transfer before the text
        // is parsed.
        EvaluateTrafficPage(
            FailureText(m_transfer->ResponseCode(), m_transfer->ResponseInfo()), false);
        break;
    case TransferClient::kStateResponseComplete:
        ReadResponseBody();
        break;
    default:
        break;
    }
}

void TrafficQuery::ReadResponseBody()
{
    ShowStatus(QStringLiteral("Erhalte Daten ..."));
    const QPointer<TrafficQuery> alive(this);
    // Captured to detect a cancel or a new request started while events are processed below.
    const quint64 generation = m_transferGeneration;
    QString body;
    for (;;) {
        const qsizetype before = body.size();
        const TransferChunk chunk = m_transfer->ReadChunk(kChunkSize);
        if (chunk.failed) {
            // One failure, one message: the loop ends here.
            EvaluateTrafficPage(FailureText(chunk.errorCode, chunk.errorText), false);
            return;
        }
        body += chunk.text;
        QCoreApplication::processEvents();
        // Handlers that ran meanwhile may have cancelled or replaced the transfer, or closed
        // the window; then this body is nobody's business any more.
        if (!alive || generation != m_transferGeneration)
            return;
        if (body.size() == before)
            break;
    }
    ShowStatus(QStringLiteral("Daten vollständig"));
    EvaluateTrafficPage(body, true);
}

void TrafficQuery::EvaluateTrafficPage(const QString& page, bool complete)
{
    if (!complete)
        CancelTransfer();

    const std::optional<PageEvaluation> evaluation = EvaluateStatisticsPage(page);
    // A page that does not evaluate shows the failure status and message, and leaves the chart and
    // the autostart flags as they were.
    if (!evaluation) {
        ShowStatus(QString::fromUtf8(kFailureStatus));
        m_prompts.Message(
            FormatPlaceholders(QString::fromUtf8(kFailureMessage)), Prompts::Icon::Critical);
        return;
    }

    const float limit = LimitFromField(m_window.FieldText(LimitField));
    m_window.FillTrafficChart(evaluation->rows, limit);

    // Unloading the window may end this object's life; the state and the window outlive it.
    ProgramState& state = m_state;
    TrafficWindow& window = m_window;
    // The warning appears at most once while LimitWarningShown stays set; ExceedsWarningThreshold
    // decides from the current traffic and the limit.
    if (!state.LimitWarningShown && ExceedsWarningThreshold(evaluation->currentTraffic, limit)) {
        window.ShowWindow();
        // Set before the box opens: an evaluation that runs while it is open stays silent.
        state.LimitWarningShown = true;
        m_prompts.Message(
            FormatPlaceholders(QString::fromUtf8(kWarningMessage),
                {SingleNumberText(evaluation->currentTraffic), SingleNumberText(limit)}),
            Prompts::Icon::Critical);
    }
    // In an autostart run with auto-unload ticked, the window unloads itself after the evaluation.
    if (state.AutostartRun && window.AutoUnloadChecked())
        window.UnloadWindow();
    // Both flags are cleared on every successful evaluation, whether or not a warning was shown.
    state.AutoQueryStarted = false;
    state.AutostartRun = false;
}
