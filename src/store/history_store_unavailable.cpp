// The history where Qt has no SQL module (the static Windows Qt): every call reports, once,
// that there is no SQLite driver, and a check goes on without history.
#include "store/history_store.h"

HistoryStore::HistoryStore(const QString& path, HistoryClock clock, HistoryAccess access)
    : m_path(path)
    , m_clock(std::move(clock))
    , m_access(access)
    , m_disabled(HistoryFailure::NoDriver)
{ }

HistoryStore::~HistoryStore() = default;

HistoryStatus HistoryStore::StoreSample(const HistorySample&)
{
    return Use({}, QStringLiteral("gespeichert"));
}

HistoryRead HistoryStore::ReadSamples(const QString&, const QDateTime&)
{
    return {{}, Use({}, QStringLiteral("gelesen"))};
}

NotificationClaim HistoryStore::ClaimNotification(const NotificationKey&)
{
    return {false, Use({}, QStringLiteral("gespeichert"))};
}

bool HistoryStore::NotificationGiven(const NotificationKey&)
{
    return false;
}

HistoryStatus HistoryStore::Use(const Work&, const QString& failedVerb)
{
    return Reported(false,
        QStringLiteral("Verlauf konnte nicht %1 werden: %2.")
            .arg(failedVerb, HistoryFailureReason(*m_disabled)));
}
