/*
 * Runs one headless traffic query synchronously. The settings become a request, the query starts,
 * and a local event loop waits until either the query's Evaluated signal or a single-shot deadline
 * ends it. The outcome is measured against the limit inside the signal handler. On timeout the
 * transfer is cancelled. When the page was not evaluated, the transfer's and the server's answers
 * are added to the -v details.
 */
#include "check/traffic_check.h"

#include "check/check_settings.h"
#include "core/evaluation/limit_rule.h"
#include "core/settings/proxy_choice.h"
#include "net/direct_transfer.h"
#include "net/password_mask.h"
#include "net/statistics_address.h"
#include "net/traffic_query.h"

#include <QEventLoop>
#include <QTimer>

namespace {

TrafficRequest RequestFromSettings(const CheckSettings& settings)
{
    TrafficRequest request;
    request.domain = settings.domain;
    request.login = settings.login;
    request.password = settings.password;
    // The request carries a proxy only when ConfirmedProxy gives one; RequestDetails reads the
    // same field to tell which way the request takes.
    request.proxy = ConfirmedProxy(settings.proxy.inUse, settings.proxy.host, settings.proxy.port);
    return request;
}

// What -v tells of the request: the address without login and password, the login, the way.
QStringList RequestDetails(const TrafficRequest& request, int timeoutSeconds)
{
    const QUrl address = StatisticsAddress(request.domain, request.login, request.password);
    const QString proxy = request.proxy
        ? QStringLiteral("über den Proxy %1:%2").arg(request.proxy->host).arg(request.proxy->port)
        : QStringLiteral("ohne eigenen Proxy (Proxy-Einstellung des Systems)");
    return {QStringLiteral("Anfrage: GET %1 als Login %2, %3, Zeitgrenze %4 s")
                .arg(address.isValid() ? address.toDisplayString(QUrl::RemoveUserInfo)
                                       : QStringLiteral("(ungültige Adresse)"),
                    request.login, proxy)
                .arg(timeoutSeconds)};
}

} // namespace

TrafficCheckRun RunTrafficCheck(
    const CheckSettings& settings, std::optional<float> limit, int timeoutSeconds)
{
    TrafficCheckRun run;
    const TrafficRequest request = RequestFromSettings(settings);
    run.details = RequestDetails(request, timeoutSeconds);
    // Checked before any transfer starts; the details are already filled, so -v still shows what
    // would have been asked.
    if (!request.CredentialsComplete()) {
        run.cause = QStringLiteral("Domain-Name, Login oder Passwort fehlt.");
        return run;
    }

    TrafficQuery query(&DirectTransfer);
    // The same milliseconds bound both the transfer's own request timeout and the outer deadline.
    const int timeoutMs = timeoutSeconds * 1000;
    query.Transfer().SetRequestTimeout(timeoutMs);

    QEventLoop loop;
    bool evaluated = false;
    // Connected before the query starts, so an outcome emitted within StartTrafficQuery is still
    // caught.
    QObject::connect(&query, &TrafficQuery::Evaluated, &loop, [&](const TrafficOutcome& outcome) {
        run.outcome = WithLimit(outcome, limit);
        evaluated = true;
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);

    query.StartTrafficQuery(request);
    // The query may already have answered within StartTrafficQuery; the loop is entered only when
    // it has not.
    if (!evaluated)
        loop.exec();
    // If the outcome is still missing after the loop, the deadline ended it; the transfer is
    // cancelled before the query leaves scope.
    if (!evaluated) {
        query.CancelTransfer();
        run.cause = QStringLiteral("Zeitüberschreitung: keine vollständige Antwort innerhalb von "
                                   "%1 s")
                        .arg(timeoutSeconds);
        return run;
    }
    // An evaluated page leaves cause empty; only failures go on.
    if (run.outcome.evaluated)
        return run;
    // The server's words in these texts were masked where they entered them (the transfer,
    // the status words); only the bare reason phrase below is the server's alone.
    const PageTransfer& transfer = query.Transfer();
    run.cause = run.outcome.failureSummary;
    // The chain behind the cause: what the transfer said, what the server answered.
    if (transfer.ResponseCode() != 0)
        run.details.append(QStringLiteral("Übertragung: Fehler %1: %2")
                               .arg(transfer.ResponseCode())
                               .arg(transfer.ResponseInfo()));
    if (transfer.HttpStatus() != 0)
        run.details.append(QStringLiteral("Antwort des Servers: HTTP-Status %1 %2")
                               .arg(transfer.HttpStatus())
                               .arg(MaskedServerText(
                                   QString::fromLatin1(transfer.HttpReason()), settings.password)));
    // Skipped when the evaluation's cause only repeats the transfer's text, so the chain does not
    // say the same thing twice.
    if (!run.outcome.failureCause.isEmpty() && run.outcome.failureCause != transfer.ResponseInfo())
        run.details.append(QStringLiteral("Auswertung: ") + run.outcome.failureCause);
    return run;
}
