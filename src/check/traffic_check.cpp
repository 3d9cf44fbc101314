#include "check/traffic_check.h"

#include "check/check_failure_cause.h"
#include "check/check_settings.h"
#include "core/settings/proxy_choice.h"
#include "net/traffic_query.h"
#include "net/transfer_client.h"

#include <QEventLoop>
#include <QTimer>

namespace {

TrafficRequest RequestFromSettings(const CheckSettings& settings)
{
    TrafficRequest request;
    request.domain = settings.domain;
    request.login = settings.login;
    request.password = settings.password;
    request.limitText = settings.limit;
    request.proxy = ConfirmedProxy(settings.proxy.inUse, settings.proxy.host, settings.proxy.port);
    return request;
}

} // namespace

TrafficCheckRun RunTrafficCheck(const CheckSettings& settings, int timeoutSeconds)
{
    TrafficCheckRun run;
    const TrafficRequest request = RequestFromSettings(settings);
    if (!request.CredentialsComplete()) {
        run.cause = QStringLiteral("Domain-Name, Login oder Passwort fehlt.");
        return run;
    }

    TrafficQuery query;
    const int timeoutMs = timeoutSeconds * 1000;
    query.Transfer().SetRequestTimeout(timeoutMs);

    QEventLoop loop;
    bool evaluated = false;
    QObject::connect(&query, &TrafficQuery::Evaluated, &loop, [&](const TrafficOutcome& outcome) {
        run.outcome = outcome;
        evaluated = true;
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);

    query.StartTrafficQuery(request);
    if (!evaluated)
        loop.exec();
    if (!evaluated) {
        query.CancelTransfer();
        run.cause = QStringLiteral("Zeitüberschreitung: keine vollständige Antwort innerhalb von "
                                   "%1 s")
                        .arg(timeoutSeconds);
        return run;
    }
    if (!run.outcome.evaluated)
        run.cause = CheckFailureCause({query.Transfer().ResponseCode(), run.outcome.failureCause,
            query.Transfer().HttpStatus()});
    return run;
}
