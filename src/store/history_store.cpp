#include "store/history_store.h"

#include "core/history/history_bounds.h"
#include "store/history_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");
constexpr int kSqliteError = 1; // SQLITE_ERROR, when the driver names no code

int CodeOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && code != 0 ? code : kSqliteError;
}

// Runs one statement; 0 or the SQLite code.
int Exec(QSqlQuery& query, const QString& sql)
{
    return query.exec(sql) ? 0 : CodeOf(query.lastError());
}

int Exec(QSqlQuery& query)
{
    return query.exec() ? 0 : CodeOf(query.lastError());
}

// Runs `body` inside BEGIN IMMEDIATE … COMMIT: the write lock is taken (or waited for) at the
// start, so that a reader turning writer cannot be refused halfway by another program.
int InTransaction(QSqlDatabase db, const std::function<int(QSqlQuery&)>& body)
{
    QSqlQuery query(db);
    if (const int code = Exec(query, QStringLiteral("BEGIN IMMEDIATE")))
        return code;
    int code = body(query);
    if (!code)
        code = Exec(query, QStringLiteral("COMMIT"));
    if (code)
        query.exec(QStringLiteral("ROLLBACK"));
    return code;
}

// Reads a one-number PRAGMA; -1 when it fails (code in *code).
qint64 PragmaNumber(QSqlQuery& query, const QString& pragma, int* code)
{
    *code = Exec(query, QStringLiteral("PRAGMA ") + pragma);
    if (*code)
        return -1;
    const qint64 value = query.next() ? query.value(0).toLongLong() : 0;
    // A statement left unfinished keeps its read transaction open, and a connection inside a
    // read transaction that asks for the write lock is refused at once, busy timeout or not.
    query.finish();
    return value;
}

// The newest time a MAX() query finds; invalid when the table holds none (code in *code).
QDateTime NewestTime(QSqlQuery& query, int* code)
{
    *code = Exec(query);
    if (*code)
        return QDateTime();
    QDateTime newest;
    if (query.next() && !query.value(0).isNull())
        newest = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
    query.finish();
    return newest;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = kOwnerOnly | QFile::ExeOwner;

// The folder and each missing one above it, for the owner alone.
bool MakeOwnFolder(const QString& folder)
{
    QStringList missing;
    for (QString dir = QDir::cleanPath(folder); !QFileInfo(dir).isDir();) {
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            break;
        dir = parent;
    }
    for (const QString& dir : missing) {
        if (!QDir().mkdir(dir, kOwnerFolder) && !QFileInfo(dir).isDir())
            return false;
    }
    return true;
}

} // namespace

HistoryStore::HistoryStore(const QString& path, HistoryClock clock, HistoryAccess access)
    : m_path(path)
    , m_clock(std::move(clock))
    , m_connection(QStringLiteral("quorvane-history-") + QUuid::createUuid().toString(QUuid::Id128))
    , m_access(access)
{ }

HistoryStore::~HistoryStore()
{
    Close();
}

QDateTime HistoryStore::Now() const
{
    return m_clock ? m_clock().toUTC() : QDateTime::currentDateTimeUtc();
}

HistoryStatus HistoryStore::StoreSample(const HistorySample& sample)
{
    if (!sample.time.isValid() || sample.domain.isEmpty() || !std::isfinite(sample.traffic)
        || !std::isfinite(sample.limit))
        return {};
    const QDateTime now = Now();
    return Use(
        [&](const QString& connection) {
            return InTransaction(QSqlDatabase::database(connection, false), [&](QSqlQuery& query) {
                query.prepare(QStringLiteral("SELECT MAX(time_ms) FROM samples WHERE domain = ?"));
                query.addBindValue(sample.domain);
                int code = 0;
                const QDateTime newest = NewestTime(query, &code);
                if (code)
                    return code;
                // A later sample replaces an earlier one of its slot, never the other way round,
                // whichever program writes last.
                query.prepare(QStringLiteral(
                    "INSERT INTO samples (domain, slot, time_ms, month_label, traffic_mb, limit_mb)"
                    " VALUES (?, ?, ?, ?, ?, ?)"
                    " ON CONFLICT (domain, slot) DO UPDATE SET time_ms = excluded.time_ms,"
                    " month_label = excluded.month_label, traffic_mb = excluded.traffic_mb,"
                    " limit_mb = excluded.limit_mb WHERE excluded.time_ms >= samples.time_ms"));
                query.addBindValue(sample.domain);
                query.addBindValue(HistorySlot(sample.time));
                query.addBindValue(sample.time.toMSecsSinceEpoch());
                query.addBindValue(sample.monthLabel);
                query.addBindValue(sample.traffic);
                query.addBindValue(sample.limit);
                if ((code = Exec(query)))
                    return code;
                const QDateTime pruneAt = HistoryPruneMoment(now, newest);
                if (!pruneAt.isValid())
                    return 0;
                query.prepare(QStringLiteral("DELETE FROM samples WHERE domain = ? AND slot < ?"));
                query.addBindValue(sample.domain);
                query.addBindValue(HistorySlot(HistoryCutoff(pruneAt)));
                return Exec(query);
            });
        },
        QStringLiteral("gespeichert"));
}

HistoryRead HistoryStore::ReadSamples(const QString& domain, const QDateTime& from)
{
    HistoryRead read;
    const qint64 fromMs
        = from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 fromSlot = from.isValid() ? HistorySlot(from) : std::numeric_limits<qint64>::min();
    read.status = Use(
        [&](const QString& connection) {
            read.samples.clear(); // a retry starts over
            if (m_noTables)
                return 0;
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.setForwardOnly(true);
            query.prepare(
                QStringLiteral("SELECT time_ms, month_label, traffic_mb, limit_mb FROM samples"
                               " WHERE domain = ? AND slot >= ? AND time_ms >= ? ORDER BY slot"));
            query.addBindValue(domain);
            query.addBindValue(fromSlot);
            query.addBindValue(fromMs);
            if (const int code = Exec(query))
                return code;
            while (query.next()) {
                HistorySample sample;
                sample.time = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
                sample.domain = domain;
                sample.monthLabel = query.value(1).toString();
                sample.traffic = query.value(2).toDouble();
                sample.limit = query.value(3).toDouble();
                read.samples.append(sample);
            }
            return query.lastError().isValid() ? CodeOf(query.lastError()) : 0;
        },
        QStringLiteral("gelesen"));
    if (!read.status.ok)
        read.samples.clear();
    return read;
}

NotificationClaim HistoryStore::ClaimNotification(const NotificationKey& key)
{
    NotificationClaim claim;
    const qint64 now = Now().toMSecsSinceEpoch();
    claim.status = Use(
        [&](const QString& connection) {
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.prepare(
                QStringLiteral("INSERT OR IGNORE INTO notifications"
                               " (domain, month, condition, given_ms) VALUES (?, ?, ?, ?)"));
            query.addBindValue(key.domain);
            query.addBindValue(key.month);
            query.addBindValue(NotificationConditionName(key.condition));
            query.addBindValue(now);
            if (const int code = Exec(query))
                return code;
            claim.first = query.numRowsAffected() == 1;
            return 0;
        },
        QStringLiteral("gespeichert"));
    if (!claim.status.ok)
        claim.first = false;
    return claim;
}

bool HistoryStore::NotificationGiven(const NotificationKey& key)
{
    bool given = false;
    const HistoryStatus status = Use(
        [&](const QString& connection) {
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.prepare(QStringLiteral("SELECT 1 FROM notifications"
                                         " WHERE domain = ? AND month = ? AND condition = ?"));
            query.addBindValue(key.domain);
            query.addBindValue(key.month);
            query.addBindValue(NotificationConditionName(key.condition));
            if (const int code = Exec(query))
                return code;
            given = query.next();
            return 0;
        },
        QStringLiteral("gelesen"));
    return status.ok && given;
}

HistoryStatus HistoryStore::Use(const Work& work, const QString& failedVerb)
{
    if (m_disabled) {
        return Reported(false,
            QStringLiteral("Verlauf konnte nicht %1 werden: %2.")
                .arg(failedVerb, HistoryFailureReason(*m_disabled)));
    }
    std::optional<HistoryFailure> failure = OpenAndRun(work);
    if (!failure)
        return {true, QString()};
    // Another program may have put a damaged file aside a moment ago: look again, anew.
    if (*failure == HistoryFailure::Damaged) {
        Close();
        failure = OpenAndRun(work);
        if (!failure)
            return {true, QString()};
    }
    if (m_access == HistoryAccess::ReadWrite && HistoryFailureMovesFileAside(*failure)) {
        Close();
        // Only one program moves the file aside: two that met the damage at once would else
        // each start afresh, the second over the first one's new file.
        QLockFile lock(m_path + QStringLiteral(".lock"));
        if (lock.tryLock(kBusyTimeoutMs)) {
            failure = OpenAndRun(work); // the one before us may have mended it meanwhile
            if (!failure)
                return {true, QString()};
            Close();
            if (HistoryFailureMovesFileAside(*failure)
                && (*failure == HistoryFailure::Damaged || FileRefusesWriting())) {
                const HistoryFailure before = *failure;
                const QString aside = MoveAside(before);
                if (!aside.isEmpty()) {
                    failure = OpenAndRun(work);
                    if (!failure) {
                        return Reported(true,
                            QStringLiteral(
                                "Verlauf war %1 und wurde neu begonnen (alte Datei: %2).")
                                .arg(before == HistoryFailure::Damaged
                                        ? QStringLiteral("beschädigt")
                                        : QStringLiteral("nicht beschreibbar"),
                                    QFileInfo(aside).fileName()));
                    }
                }
            }
        }
    }
    Close(); // the next call tries again from the start
    if (*failure == HistoryFailure::Newer || *failure == HistoryFailure::NoDriver)
        m_disabled = failure;
    return Reported(false,
        QStringLiteral("Verlauf konnte nicht %1 werden: %2.")
            .arg(failedVerb, HistoryFailureReason(*failure)));
}

std::optional<HistoryFailure> HistoryStore::OpenAndRun(const Work& work)
{
    if (!m_open) {
        if (const std::optional<HistoryFailure> failure = Open())
            return failure;
    }
    if (const int code = work(m_connection))
        return HistoryFailureFromCode(code);
    return std::nullopt;
}

std::optional<HistoryFailure> HistoryStore::Open()
{
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return HistoryFailure::NoDriver;
    if (m_access == HistoryAccess::ReadWrite) {
        if (const std::optional<HistoryFailure> failure = PrepareFile())
            return failure;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_connection);
    m_open = true; // from here on Close() removes the connection
    if (m_access == HistoryAccess::ReadOnly)
        return OpenReadOnly(db);
    db.setDatabaseName(m_path);
    // The driver sets the busy timeout before anything is read, so even the first look at a
    // file another program is creating waits instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        return HistoryFailureFromCode(CodeOf(db.lastError()));

    QSqlQuery query(db);
    int code = 0;
    // WAL lets readers and one writer work at once; NORMAL syncs at checkpoints only, which
    // WAL keeps consistent (a power loss may cost the last sample, never the file).
    if ((code = Exec(query, QStringLiteral("PRAGMA journal_mode = WAL")))
        || (code = Exec(query, QStringLiteral("PRAGMA synchronous = NORMAL"))))
        return HistoryFailureFromCode(code);
    const qint64 version = PragmaNumber(query, QStringLiteral("user_version"), &code);
    if (code)
        return HistoryFailureFromCode(code);
    if (version > kHistorySchemaVersion)
        return HistoryFailure::Newer;
    if (version < kHistorySchemaVersion) {
        // Another program may be migrating too: the version is read again under the lock.
        bool newer = false;
        code = InTransaction(db, [&](QSqlQuery& q) {
            int c = 0;
            const qint64 locked = PragmaNumber(q, QStringLiteral("user_version"), &c);
            if (c)
                return c;
            if (locked > kHistorySchemaVersion)
                newer = true;
            for (qint64 step = locked + 1; step <= kHistorySchemaVersion; ++step) {
                for (const QString& statement : HistoryMigration(int(step))) {
                    if ((c = Exec(q, statement)))
                        return c;
                }
            }
            if (locked < kHistorySchemaVersion)
                c = Exec(q, QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion));
            return c;
        });
        if (code)
            return HistoryFailureFromCode(code);
        if (newer)
            return HistoryFailure::Newer;
    }
    return Prune(db);
}

std::optional<HistoryFailure> HistoryStore::OpenReadOnly(QSqlDatabase& db)
{
    // Read-only, a WAL file needs its -shm beside it, which a folder that refuses writing may
    // not give: then the file is read as it lies (immutable), as a closed history always is.
    const QString options
        = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    std::optional<HistoryFailure> failure;
    for (const bool immutable : {false, true}) {
        if (immutable) {
            db.close();
            db.setDatabaseName(QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded)
                + QStringLiteral("?immutable=1"));
            db.setConnectOptions(options + QStringLiteral(";QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(m_path);
            db.setConnectOptions(options);
        }
        if (!db.open()) {
            failure = HistoryFailureFromCode(CodeOf(db.lastError()));
            continue;
        }
        QSqlQuery query(db);
        int code = 0;
        const qint64 version = PragmaNumber(query, QStringLiteral("user_version"), &code);
        if (code) {
            failure = HistoryFailureFromCode(code);
            if (failure == HistoryFailure::Unwritable)
                continue;
            return failure;
        }
        if (version > kHistorySchemaVersion)
            return HistoryFailure::Newer;
        m_noTables = version < kHistorySchemaVersion;
        return std::nullopt;
    }
    return failure;
}

std::optional<HistoryFailure> HistoryStore::PrepareFile() const
{
    // The history tells which domains are watched and what they use: the owner's alone, as the
    // INI. SQLite gives the -wal and -shm files the mode of the file itself.
    if (!MakeOwnFolder(QFileInfo(m_path).absolutePath()))
        return HistoryFailure::Unwritable;
    QFile file(m_path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
        return std::nullopt; // where it could not be made, opening says why
    }
    // A history written before it was kept private becomes private.
    constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString name = m_path + suffix;
        const QFile::Permissions permissions = QFile::permissions(name);
        if (permissions & kOthers)
            QFile::setPermissions(name, permissions & ~kOthers);
    }
    return std::nullopt;
}

std::optional<HistoryFailure> HistoryStore::Prune(QSqlDatabase& db)
{
    // What other domains left behind goes once per opening, reckoned from the newest entry.
    QSqlQuery query(db);
    int code = 0;
    query.prepare(QStringLiteral("SELECT MAX(newest) FROM (SELECT MAX(time_ms) AS newest FROM"
                                 " samples UNION ALL SELECT MAX(given_ms) FROM notifications)"));
    const QDateTime at = HistoryPruneMoment(Now(), NewestTime(query, &code));
    if (code)
        return HistoryFailureFromCode(code);
    if (!at.isValid())
        return std::nullopt;
    query.prepare(QStringLiteral("DELETE FROM samples WHERE slot < ?"));
    query.addBindValue(HistorySlot(HistoryCutoff(at)));
    if ((code = Exec(query)))
        return HistoryFailureFromCode(code);
    query.prepare(QStringLiteral("DELETE FROM notifications WHERE given_ms < ?"));
    query.addBindValue(HistoryCutoff(at).toMSecsSinceEpoch());
    if ((code = Exec(query)))
        return HistoryFailureFromCode(code);
    return std::nullopt;
}

void HistoryStore::Close()
{
    if (!m_open)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    } // no handle may be left when the connection is removed
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

bool HistoryStore::FileRefusesWriting() const
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QFileInfo file(m_path + suffix);
        if (file.exists() && !file.isWritable())
            return true;
    }
    return false;
}

QString HistoryStore::MoveAside(HistoryFailure failure)
{
    if (!QFileInfo::exists(m_path))
        return QString();
    const QString stem = m_path
        + (failure == HistoryFailure::Damaged ? QStringLiteral(".damaged-")
                                              : QStringLiteral(".unwritable-"))
        + Now().toLocalTime().toString(u"yyyyMMdd-HHmmss");
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) && n < 100; ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_path, aside))
        return QString();
    // The journal belongs to the old file: left in place it would be read into the new one, so
    // when it cannot go along, the old file goes back and nothing starts afresh.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + suffix) && !QFile::rename(m_path + suffix, aside + suffix)
            && suffix == QStringLiteral("-wal")) {
            QFile::rename(aside, m_path);
            return QString();
        }
    }
    return aside;
}
