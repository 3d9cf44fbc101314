#include "core/window/failure_message.h"

#include "core/evaluation/traffic_outcome.h"
#include "core/text/placeholders.h"

namespace {

const char kNoStatisticsMessage[]
    = "Bei den erhaltenen Daten handelt es sich offenbar nicht um Ihre Web-Statistik.\\n\\nBitte "
      "überprüfen Sie Domain-Namen, Login, Passwort und ggf. auch Ihre Verbindung.";

// Only what the cause points at: a refused login says nothing about the domain, a missing
// module nothing about the user's input.
const char* Advice(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Unreachable:
        return "Bitte überprüfen Sie den Domain-Namen und ggf. auch Ihre Verbindung.";
    case FailureKind::LoginRefused:
        return "Bitte überprüfen Sie Login und Passwort.";
    default:
        return nullptr;
    }
}

} // namespace

QString FailureMessageText(const TrafficOutcome& outcome)
{
    if (outcome.failureKind == FailureKind::NoStatisticsPage || outcome.failureSummary.isEmpty())
        return FormatPlaceholders(QString::fromUtf8(kNoStatisticsMessage));
    // The cause carries the server's and the system's words (a Windows path among them), so
    // it is not run through the escapes.
    const char* advice = Advice(outcome.failureKind);
    if (!advice)
        return outcome.failureSummary;
    return outcome.failureSummary
        + FormatPlaceholders(QStringLiteral("\\n\\n") + QString::fromUtf8(advice));
}
