#include "net/traffic_query.h"

#include "core/page_evaluation.h"
#include "core/program_state.h"
#include "core/proxy_choice.h"
#include "core/settings_keys.h"
#include "core/traffic_window.h"
#include "net/statistics_address.h"
#include "net/transfer_client.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

constexpr qsizetype kChunkSize = 1024;

QString FailureText(int code, const QString& text)
{
    return QString::number(code) + QStringLiteral(": ") + text;
}

} // namespace

TrafficQuery::TrafficQuery(ProgramState& state, TrafficWindow& window, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_window(window)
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
    if (const auto proxy
        = ConfirmedProxy(m_window.UseProxyChecked(), m_state.ProxyHost, m_state.ProxyPortNumber))
        m_transfer->UseHttpProxy(proxy->host, quint16(proxy->port));
    else
        m_transfer->UseSystemProxy();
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
    ++m_transferGeneration;
    m_transfer->Cancel();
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

    TrafficOutcome outcome;
    if (!complete)
        outcome.failureCause = page;
    if (const std::optional<PageEvaluation> evaluation = EvaluateStatisticsPage(page)) {
        outcome.evaluated = true;
        outcome.rows = evaluation->rows;
        outcome.currentTraffic = evaluation->currentTraffic;
        outcome.limit = LimitFromField(m_window.FieldText(LimitField));
    }
    Q_EMIT Evaluated(outcome);
}
