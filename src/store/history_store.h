#pragma once

#include "core/history/history_sample.h"
#include "core/history/notification_key.h"
#include "store/history_failure.h"
#include "store/history_file_path.h"
#include "store/history_status.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QSqlDatabase;

using HistoryClock = std::function<QDateTime()>;

// A store that only reads (--history) opens the file read-only: it takes no lock that a writer
// waits for, works in a folder it may not write, and neither prunes, migrates nor moves aside.
enum class HistoryAccess { ReadWrite, ReadOnly };

// The history file (SQLite through Qt SQL). Opened on first use, so that creating a store
// costs nothing; one connection of its own, closed and removed with the store. Several
// programs may write at once (WAL, a busy timeout of kHistoryBusyTimeoutMs). A damaged file,
// or one that refuses writing, is moved aside (history.sqlite.damaged-<local time>) and
// started afresh, by one program only; whatever happens, the calls return, and the first failure is
// described once in HistoryStatus::report. Use a store from one thread only.
class HistoryStore
{
public:
    static constexpr int kBusyTimeoutMs = 5000;

    // `clock` (UTC) decides what is old enough to go and names files moved aside; the system
    // clock when empty.
    explicit HistoryStore(const QString& path = HistoryFilePath(), HistoryClock clock = {},
        HistoryAccess access = HistoryAccess::ReadWrite);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const QString& path() const { return m_path; }

    // Stores the sample; a sample in the same ten-minute slot of the domain is replaced by the
    // later of the two, and samples of the domain older than 400 days go. The age is reckoned
    // from the clock, but never from further than a day past the domain's newest sample, so
    // that one reading of a clock far ahead cannot wipe the history. A sample without time
    // or domain, or with a traffic or limit that is not a number, is refused (ok false, no
    // report). After a fresh start ok is true and the report says where the old file lies.
    HistoryStatus StoreSample(const HistorySample& sample);
    // The domain's samples (HistoryDomain()) from `from` on (all when invalid), oldest first.
    HistoryRead ReadSamples(const QString& domain, const QDateTime& from = QDateTime());

    // Records that the notification is given; `first` only for the one call that recorded it,
    // so that the window and a check running at the same time do not both notify.
    NotificationClaim ClaimNotification(const NotificationKey& key);
    // Whether the notification was recorded (false too when the history cannot be read).
    bool NotificationGiven(const NotificationKey& key);

private:
    using Work = std::function<int(const QString& connection)>; // 0, or an SQLite code
    HistoryStatus Use(const Work& work, const QString& failedVerb);
    std::optional<HistoryFailure> OpenAndRun(const Work& work);
    std::optional<HistoryFailure> Open();
    std::optional<HistoryFailure> OpenReadOnly(QSqlDatabase& db);
    std::optional<HistoryFailure> PrepareFile() const;
    std::optional<HistoryFailure> Prune(QSqlDatabase& db);
    void Close();
    QString MoveAside(HistoryFailure failure);
    bool FileRefusesWriting() const;
    // The first failure is described once; later calls carry no text. Shared by both
    // implementations (with and without Qt SQL).
    HistoryStatus Reported(bool ok, const QString& text)
    {
        HistoryStatus status {ok, QString()};
        if (!m_reported) {
            m_reported = true;
            status.report = text;
        }
        return status;
    }
    QDateTime Now() const;

    QString m_path;
    HistoryClock m_clock;
    QString m_connection;
    HistoryAccess m_access = HistoryAccess::ReadWrite;
    bool m_open = false;
    bool m_noTables = false; // read-only on a file never set up: reads find nothing
    bool m_reported = false;
    std::optional<HistoryFailure> m_disabled; // a failure that retrying cannot mend
};
