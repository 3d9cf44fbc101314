#include "net/traffic_query.h"

#include "core/evaluation/formats/format_list.h"
#include "net/failure_cause.h"
#include "net/http_status_text.h"
#include "net/statistics_address.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>
#include <optional>

namespace {

constexpr qsizetype kChunkSize = 1024;
// The body is in memory when it is read, so the pieces come faster than anyone can click: the
// others get a turn on the first piece, on the last, and whenever this much time has passed.
// A turn per piece cost a system call each, a tenth of the check's time on a large page.
constexpr qint64 kTurnEveryMs = 10;

qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString FailureText(int code, const QString& text)
{
    return QString::number(code) + QStringLiteral(": ") + text;
}

// Why a complete response is no statistics page.
QString PageCause(bool emptyPage, int status, const QByteArray& reason, const QString& password,
    const QString& damagedFormat)
{
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("Der Server antwortete mit %1.")
            .arg(HttpStatusText(status, reason, password));
    if (emptyPage)
        return QStringLiteral("Der Server hat eine leere Seite geschickt.");
    if (!damagedFormat.isEmpty())
        return QStringLiteral("Die Seite ist eine Statistikseite von %1, aber ihre Tabelle der "
                              "Monate ist unvollständig oder beschädigt.")
            .arg(damagedFormat);
    return QStringLiteral("Die Seite enthält keine Web-Statistik (die Kennung "
                          "„traffic-auswertung“ oder die Tabelle der Monate fehlt). "
                          "Versuchte Formate: %1.")
        .arg(FormatsTried());
}

} // namespace

TrafficQuery::TrafficQuery(PageTransferFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_turnClock(&SteadyMs)
{ }

TrafficQuery::~TrafficQuery() = default;

PageTransfer& TrafficQuery::Transfer()
{
    if (!m_transfer) {
        m_transfer = m_factory();
        // The transfer is ours and dies before this object does.
        m_transfer->SetStateHandler([this](int state) { InetCtrl_StateChanged(state); });
    }
    return *m_transfer;
}

void TrafficQuery::SetTurnClock(std::function<qint64()> clock)
{
    m_turnClock = std::move(clock);
}

bool TrafficQuery::StartTrafficQuery(const TrafficRequest& request)
{
    if (StillExecuting() || !request.CredentialsComplete())
        return false;
    m_request = request;
    Q_EMIT Started();
    ShowStatus(QStringLiteral("Starte Anfrage an Server..."));

    const QUrl address = StatisticsAddress(request.domain, request.login, request.password);
    PageTransfer& transfer = Transfer();
    if (request.proxy)
        transfer.UseHttpProxy(request.proxy->host, quint16(request.proxy->port));
    else
        transfer.UseSystemProxy();
    ++m_transferGeneration;
    // An address that is no address fails inside the transfer and takes the failure path.
    transfer.Execute(address);
    return true;
}

void TrafficQuery::ShowStatus(const QString& text)
{
    Q_EMIT StatusChanged(text);
}

void TrafficQuery::CancelTransfer()
{
    ++m_transferGeneration;
    if (!m_transfer)
        return;
    m_transfer->Cancel();
    while (m_transfer->StillExecuting())
        QCoreApplication::processEvents();
}

bool TrafficQuery::StillExecuting() const
{
    return m_transfer && m_transfer->StillExecuting();
}

void TrafficQuery::InetCtrl_StateChanged(int state)
{
    switch (state) {
    case PageTransfer::kStateFailed:
        m_failureCause = Transfer().ResponseInfo();
        EvaluateTrafficPage(
            PageBodyText(FailureText(Transfer().ResponseCode(), Transfer().ResponseInfo())), false);
        break;
    case PageTransfer::kStateResponseComplete:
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
    // The pieces are views into the body the transfer decoded in one piece; it hands that
    // over with the empty piece at the end, so the body is not joined again here.
    PageBody body;
    qsizetype length = 0;
    std::optional<qint64> lastTurn; // none until the first turn
    for (;;) {
        const qsizetype before = length;
        TransferChunk chunk = Transfer().ReadChunk(kChunkSize);
        if (chunk.failed) {
            // One failure, one message: the loop ends here.
            m_failureCause = chunk.errorText;
            EvaluateTrafficPage(PageBodyText(FailureText(chunk.errorCode, chunk.errorText)), false);
            return;
        }
        length += chunk.size;
        if (chunk.size == 0)
            body = std::move(chunk.body);
        if (!lastTurn || chunk.size == 0 || m_turnClock() - *lastTurn > kTurnEveryMs) {
            QCoreApplication::processEvents();
            lastTurn = m_turnClock();
            // Handlers that ran meanwhile may have cancelled or replaced the transfer, or
            // closed the window; then this body is nobody's business any more.
            if (!alive || generation != m_transferGeneration)
                return;
        }
        if (length == before)
            break;
    }
    ShowStatus(QStringLiteral("Daten vollständig"));
    EvaluateTrafficPage(body, true);
}

void TrafficQuery::EvaluateTrafficPage(const PageBody& page, bool complete)
{
    if (!complete)
        CancelTransfer();

    TrafficOutcome outcome;
    const FormatReading reading = ReadStatisticsPage(page);
    if (const std::optional<PageEvaluation>& evaluation = reading.evaluation) {
        outcome.evaluated = true;
        outcome.rows = evaluation->rows;
        outcome.currentTraffic = evaluation->currentTraffic;
    } else {
        // What the server said is masked where it enters the text, in the transfer and in
        // the status words; our own words around it stay as they are.
        if (complete)
            outcome.failureCause = PageCause(page.Size() == 0, Transfer().HttpStatus(),
                Transfer().HttpReason(), m_request.password, reading.damagedFormat);
        else
            outcome.failureCause = m_failureCause.isEmpty() ? page.text : m_failureCause;
        TransferReport report {0, outcome.failureCause, 0};
        if (m_transfer)
            report = {m_transfer->ResponseCode(), outcome.failureCause, m_transfer->HttpStatus()};
        outcome.failureSummary = FailureCause(report);
        outcome.failureKind = FailureKindOf(report);
    }
    m_failureCause.clear();
    Q_EMIT Evaluated(outcome);
}
