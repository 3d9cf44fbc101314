#include "net/traffic_query.h"

#include "core/page_evaluation.h"
#include "core/program_state.h"
#include "core/proxy_choice.h"
#include "core/settings_keys.h"
#include "core/traffic_window.h"
#include "net/http_status_text.h"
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

// Why a complete response is no statistics page.
QString PageCause(const QString& page, int status, const QByteArray& reason)
{
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("Der Server antwortete mit %1.").arg(HttpStatusText(status, reason));
    if (page.isEmpty())
        return QStringLiteral("Der Server hat eine leere Seite geschickt.");
    return QStringLiteral("Die Seite enthält keine Web-Statistik (die Kennung "
                          "„traffic-auswertung“ oder die Tabelle der Monate fehlt).");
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
        m_failureCause = m_transfer->ResponseInfo();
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
            m_failureCause = chunk.errorText;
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
    if (const std::optional<PageEvaluation> evaluation = EvaluateStatisticsPage(page)) {
        // A limit beyond single precision fails the check as a page that cannot be read.
        if (const std::optional<float> limit = LimitFromField(m_window.FieldText(LimitField))) {
            outcome.evaluated = true;
            outcome.rows = evaluation->rows;
            outcome.currentTraffic = evaluation->currentTraffic;
            outcome.limit = *limit;
        } else {
            outcome.failureCause = QStringLiteral("Das Limit ist zu groß für die Auswertung.");
        }
    } else {
        QString cause = complete
            ? PageCause(page, m_transfer->HttpStatus(), m_transfer->HttpReason())
            : (m_failureCause.isEmpty() ? page : m_failureCause);
        // The server saw the password and may echo it; the details never show it.
        const QString password = m_window.FieldText(PasswordField);
        if (!password.isEmpty())
            cause.replace(password, QStringLiteral("***"));
        outcome.failureCause = cause;
    }
    m_failureCause.clear();
    Q_EMIT Evaluated(outcome);
}
