/*
 * Runs one traffic check to the end, for callers without their own event loop. It refuses
 * incomplete credentials, builds a query with the settings' proxy and starts it. A local event
 * loop then runs until Evaluated arrives or a timer as long as the request timeout fires. The
 * result is a time-out, a masked failure cause or the evaluated outcome.
 */
#include "net/traffic_check.h"

#include "core/check_fields_window.h"
#include "core/check_settings.h"
#include "core/program_state.h"
#include "net/check_failure_cause.h"
#include "net/traffic_query.h"
#include "net/transfer_client.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Failure texts come from the transfer and never carry the address's user information; this
// is the second lock on that door.
QString WithoutPassword(QString text, const QString& password)
{
    // An empty password is skipped, as there is nothing to mask. Only exact, case-sensitive
    // matches are replaced.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}

} // namespace

TrafficCheckRun RunTrafficCheck(const CheckSettings& settings, int timeoutSeconds)
{
    TrafficCheckRun run;
    CheckFieldsWindow window(settings);
    if (!window.CredentialsComplete()) {
        run.cause = QStringLiteral("Domain-Name, Login oder Passwort fehlt.");
        return run;
    }

    ProgramState state;
    state.ProxyHost = settings.proxy.host;
    state.ProxyPortNumber = settings.proxy.port;
    TrafficQuery query(state, window);
    // Example: 30 s gives 30000 ms, used both as the transfer's timeout without data and as the
    // overall timer below.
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

    query.StartTrafficQuery();
    // Checked first because a quit that came before exec would be lost, and the loop would wait
    // for the timer.
    if (!evaluated)
        loop.exec();
    if (!evaluated) {
        // The timer ended the loop; cancelling keeps a late response from arriving after the run
        // is returned.
        query.CancelTransfer();
        run.cause = QStringLiteral("Zeitüberschreitung: keine vollständige Antwort innerhalb von "
                                   "%1 s")
                        .arg(timeoutSeconds);
        return run;
    }
    // The transfer is asked after evaluation, so its code and status are those of this check's
    // request.
    if (!run.outcome.evaluated)
        run.cause = WithoutPassword(CheckFailureCause({query.Transfer().ResponseCode(),
                                        run.outcome.failureCause, query.Transfer().HttpStatus()}),
            settings.password);
    return run;
}
