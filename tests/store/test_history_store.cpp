// The history file on real SQLite files in a temporary folder: what it keeps, two programs
// writing at once, a damaged file, files and folders that refuse writing, a file of a newer
// program, and the notifications given.
#include "core/history/history_bounds.h"
#include "store/history_schema.h"
#include "store/history_store.h"
#include "support/isolated_home.h"
#include "support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every sample time and store clock in these tests is derived from this one UTC moment, so the
// results do not depend on when the test runs.
const QDateTime kNow(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
const QString kDomain = QStringLiteral("example.org");

HistoryClock FixedClock(const QDateTime& now = kNow)
{
    // The moment is captured by value, so the store sees the same time on every reading of its
    // clock.
    return [now] { return now; };
}

HistorySample Sample(const QDateTime& time, double traffic, const QString& domain = kDomain)
{
    // Only time, domain and traffic differ between the samples the tests build; the other two
    // members are the same in each, so comparing two samples turns on those three.
    return {time, domain, QStringLiteral("dezember 2026"), traffic, 1300};
}

// One value read from the file behind the store's back, on a connection of its own.
QVariant RawValue(const QString& path, const QString& sql)
{
    // The handles live in the inner scope so that they are destroyed before removeDatabase; a
    // handle still alive at that point makes Qt warn, and init() fails on any QSqlDatabase
    // warning.
    const QString name = QStringLiteral("test-raw");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QStringList FolderEntries(const QString& folder)
{
    // Sorted by name and without the dot entries, so a listing taken before and one taken after
    // can be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList ReportLines(const QByteArray& output)
{
    // The writer prints each report as a line "report: text"; mid(8) drops that eight-byte prefix,
    // so "report: x" yields "x".
    QStringList reports;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("report: "))
            reports.append(QString::fromUtf8(line.mid(8)));
    }
    return reports;
}

// A history holding `count` samples, closed again.
void WriteHistory(const QString& path, int count)
{
    // Samples are 600 s apart and the last one ends 600 s before kNow: for count 3 they fall at
    // -1800, -1200 and -600 s with traffic 0, 1 and 2. The store closes at the end of this scope.
    HistoryStore store(path, FixedClock());
    for (int i = 0; i < count; ++i)
        QVERIFY(store.StoreSample(Sample(kNow.addSecs(-600 * (count - i)), i)).ok);
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT
private:
    // One temporary folder for the whole test object; init() gives each test function its own
    // random subfolder inside it.
    QTemporaryDir m_dir;
    QString m_path;

    // Runs history_writer as a user who does not own the files the test made: as root under
    // setpriv as "nobody", otherwise as ourselves (the test then takes write permission away).
    QProcess* StartWriter(const QStringList& arguments)
    {
        // The process is parented to the test object, which deletes it. Its error output goes to
        // the test's own, and standard output stays readable for the "ready", "stored" and
        // "report:" lines.
        auto* writer = new QProcess(this);
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (RunningAsRoot()) {
            // As root, setpriv runs the writer as nobody and nogroup with the supplementary groups
            // cleared, so the file modes and owners set by the test apply to it.
            writer->start(QStringLiteral("setpriv"),
                QStringList {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                    QStringLiteral("--clear-groups"), QStringLiteral("--"),
                    QStringLiteral(QUORVANE_HISTORY_WRITER)}
                    + arguments);
        } else {
            writer->start(QStringLiteral(QUORVANE_HISTORY_WRITER), arguments);
        }
        return writer;
    }

private Q_SLOTS:
    void init()
    {
        // A connection left behind or two stores sharing one would show here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QSqlDatabase")));
        QVERIFY(m_dir.isValid());
        // A fresh random subfolder means no test finds another test's history. The quorvane folder
        // below it is not created here, so the store has to create it.
        const QString folder
            = m_dir.filePath(QString::number(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(folder));
        m_path = folder + QStringLiteral("/quorvane/history.sqlite");
    }

    // Runs after each test function: any connection still registered, from a store or from a raw
    // query, fails the test.
    void cleanup() { QCOMPARE(QSqlDatabase::connectionNames(), QStringList()); }

    void filePlace()
    {
        // The expected place is built from Qt's generic data location, and the next check ties it
        // to XDG_DATA_HOME, so the file follows the environment of the test run.
        const QString expected
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/quorvane/history.sqlite");
        QCOMPARE(HistoryFilePath(), expected);
        QVERIFY(HistoryFilePath().startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    }

    void storeAndRead()
    {
        {
            HistoryStore store(m_path, FixedClock());
            QVERIFY(!QFileInfo::exists(m_path)); // opened on first use only
            for (int i = 0; i < 3; ++i) {
                // Three samples, one hour apart and going back from kNow, with traffic 0, 1 and 2;
                // a success carries an empty report.
                const HistoryStatus status = store.StoreSample(Sample(kNow.addSecs(-3600 * i), i));
                QVERIFY(status.ok);
                QVERIFY(status.report.isEmpty());
            }
            // Another domain's sample at the same moment must not show up in example.org's
            // history.
            QVERIFY(store.StoreSample(Sample(kNow, 99, QStringLiteral("other.example"))).ok);
        }
        HistoryStore store(m_path, FixedClock());
        const HistoryRead read = store.ReadSamples(kDomain);
        QVERIFY(read.status.ok);
        QCOMPARE(read.samples.size(), 3);
        QCOMPARE(read.samples.at(0), Sample(kNow.addSecs(-7200), 2)); // oldest first
        QCOMPARE(read.samples.at(2), Sample(kNow, 0));
        QCOMPARE(read.samples.at(2).time.timeSpec(), Qt::UTC);

        // The lower bound is inclusive: from -3600 s the samples at -3600 s (traffic 1) and at
        // kNow (traffic 0) are returned, which is two.
        const HistoryRead recent = store.ReadSamples(kDomain, kNow.addSecs(-3600));
        QCOMPARE(recent.samples.size(), 2);
        QCOMPARE(recent.samples.at(0).traffic, 1.0);
        QCOMPARE(store.ReadSamples(QStringLiteral("unknown.example")).samples.size(), 0);

        // WAL, and the layout's version.
        QCOMPARE(RawValue(m_path, QStringLiteral("PRAGMA journal_mode")).toString(),
            QStringLiteral("wal"));
        QCOMPARE(
            RawValue(m_path, QStringLiteral("PRAGMA user_version")).toInt(), kHistorySchemaVersion);
    }

    void oneSamplePerSlot_data()
    {
        QTest::addColumn<QStringList>("stored"); // "HH:mm:ss=value@domain", in this order
        QTest::addColumn<QStringList>("kept"); // what the domain example.org keeps, oldest first

        // The rows imply ten-minute slots starting at whole tens of minutes: 10:09:59 and 10:10:00
        // land in different slots. Within a slot the sample with the later time stays, whatever
        // order they arrive in.
        QTest::newRow("a later sample replaces")
            << QStringList {"10:01:00=1", "10:08:00=2"} << QStringList {"10:08:00=2"};
        QTest::newRow("an earlier one arriving late does not")
            << QStringList {"10:08:00=2", "10:01:00=1"} << QStringList {"10:08:00=2"};
        QTest::newRow("next slot keeps both")
            << QStringList {"10:09:59=1", "10:10:00=2"} << QStringList {"10:09:59=1", "10:10:00=2"};
        QTest::newRow("another domain keeps both")
            << QStringList {"10:01:00=1", "10:02:00=2@other.example"} << QStringList {"10:01:00=1"};
        QTest::newRow("a burst keeps the last") << QStringList {"10:00:00=1", "10:02:00=2",
            "10:04:00=3", "10:09:00=4"} << QStringList {"10:09:00=4"};
    }

    void oneSamplePerSlot()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, kept);
        auto parse = [](const QString& sample) {
            const QStringList at = sample.split(QLatin1Char('@'));
            const QStringList timeValue = at.at(0).split(QLatin1Char('='));
            return Sample(QDateTime(kNow.date(), QTime::fromString(timeValue.at(0)), Qt::UTC),
                timeValue.at(1).toDouble(), at.size() > 1 ? at.at(1) : kDomain);
        };
        HistoryStore store(m_path, FixedClock());
        for (const QString& sample : stored)
            QVERIFY(store.StoreSample(parse(sample)).ok);
        HistorySamples expected;
        for (const QString& sample : kept)
            expected.append(parse(sample));
        QCOMPARE(store.ReadSamples(kDomain).samples, expected);
    }

    void oldSamplesGo()
    {
        // old lies ten minutes beyond the keep window measured from kNow, and young lies ten
        // minutes inside it.
        const QDateTime old = kNow.addDays(-kHistoryKeepDays).addSecs(-600);
        const QDateTime young = kNow.addDays(-kHistoryKeepDays).addSecs(600);
        {
            // Written when they were new, and the last sample now.
            HistoryStore store(m_path, FixedClock(old));
            // The store's clock reads old, so these samples are not yet too old when they are
            // written.
            QVERIFY(store.StoreSample(Sample(old, 1)).ok);
            QVERIFY(store.StoreSample(Sample(young, 2)).ok);
            QVERIFY(store.StoreSample(Sample(old, 3, QStringLiteral("other.example"))).ok);
            NotificationKey key {
                kDomain, QStringLiteral("2025-11"), NotificationCondition::LimitWarning};
            // This claim is also outside the window by the time the store below opens, and must be
            // removed with the old samples.
            QVERIFY(store.ClaimNotification(key).first);
            QVERIFY(store.StoreSample(Sample(kNow, 5)).ok);
        }
        HistoryStore store(m_path, FixedClock());
        // Opening drops every domain's old samples and old notifications.
        HistorySamples kept = store.ReadSamples(kDomain).samples;
        // young plus the sample written at kNow; the sample at old is gone.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).time, young);
        QCOMPARE(store.ReadSamples(QStringLiteral("other.example")).samples.size(), 0);
        QCOMPARE(RawValue(m_path, QStringLiteral("SELECT count(*) FROM notifications")).toInt(), 0);
        // Storing drops the domain's old samples while the store stays open.
        HistoryStore later(m_path, FixedClock(kNow.addSecs(1200)));
        // The clock is now 1200 s later, so the limit moves past young (600 s inside the window at
        // kNow), and storing removes it: kNow (traffic 5) and the new sample (traffic 4) remain.
        QVERIFY(later.StoreSample(Sample(kNow.addSecs(1200), 4)).ok);
        kept = later.ReadSamples(kDomain).samples;
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).traffic, 5.0);
    }

    // One reading of a clock far ahead (a wrong BIOS clock, a test's fixed time) prunes no
    // more than a day past the newest sample; nor does a store that only reads.
    void clockFarAheadKeepsTheHistory()
    {
        // 101 samples ten minutes apart, the newest 600 s before kNow.
        WriteHistory(m_path, 101);
        const QDateTime farAhead = kNow.addDays(2 * kHistoryKeepDays);
        {
            // A read-only store prunes nothing, even with its clock two keep windows ahead.
            HistoryStore reader(m_path, FixedClock(farAhead), HistoryAccess::ReadOnly);
            QCOMPARE(reader.ReadSamples(kDomain).samples.size(), 101);
        }
        HistoryStore store(m_path, FixedClock(farAhead));
        QCOMPARE(store.ReadSamples(kDomain).samples.size(), 101);
        // The limit is held to a day past the newest sample, which is still near kNow, so all 101
        // stay beside the new one.
        QVERIFY(store.StoreSample(Sample(farAhead, 500)).ok);
        QCOMPARE(store.ReadSamples(kDomain).samples.size(), 102);
        // The next sample, with the clock still there, counts from the one before it.
        QVERIFY(store.StoreSample(Sample(farAhead.addSecs(600), 501)).ok);
        // The newest sample is now farAhead itself, so the limit, about kNow plus one keep window
        // plus 600 s, passes all 101 older samples, and only the two far-ahead samples remain.
        QCOMPARE(store.ReadSamples(kDomain).samples.size(), 2);
    }

    // Two stores of one process, like the window and a check of another, each on a connection
    // of its own; none is left when they are gone (cleanup()).
    void twoStoresAtOnce()
    {
        HistoryStore first(m_path, FixedClock());
        HistoryStore second(m_path, FixedClock());
        QVERIFY(first.StoreSample(Sample(kNow, 1)).ok);
        QVERIFY(second.StoreSample(Sample(kNow.addSecs(600), 2)).ok);
        QCOMPARE(first.ReadSamples(kDomain).samples.size(), 2);
        // Each store has a connection of its own while both are open.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
    }

    void processesWriteAtOnce()
    {
        // Each writer stores 300 samples ten minutes apart, which is 180,000,000 ms; writer i
        // starts that far times i after start, so the four ranges adjoin without overlapping.
        constexpr int kCount = 300;
        constexpr int kWriters = 4; // the window and checks started by cron, say
        // Within the 400 days the writers' own clocks keep.
        const qint64 start = QDateTime::currentDateTimeUtc().addDays(-30).toMSecsSinceEpoch();
        QList<QProcess*> writers;
        for (int i = 0; i < kWriters; ++i) {
            auto* writer = new QProcess(this);
            writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer->start(QStringLiteral(QUORVANE_HISTORY_WRITER),
                {m_path, kDomain, QString::number(kCount),
                    QString::number(start + qint64(i) * kCount * 600000),
                    QStringLiteral("--wait")});
            // Each writer prints "ready" and then waits for "go", so none of them creates the file
            // before all four have started.
            QVERIFY(writer->waitForReadyRead(20000));
            QCOMPARE(writer->readLine().trimmed(), QByteArray("ready"));
            writers.append(writer);
        }
        // Let both go at once: both create and set up the new file, then write side by side.
        for (QProcess* writer : writers)
            writer->write("go\n");
        // The "go" lines must actually reach every writer before the test starts waiting for them
        // to finish.
        for (QProcess* writer : writers)
            QVERIFY(writer->waitForBytesWritten(20000));
        for (QProcess* writer : writers) {
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitCode(), 0);
            const QByteArray output = writer->readAll();
            // A writer that reported anything, or stored fewer than 300 samples, fails with its
            // whole output shown.
            QVERIFY2(
                ReportLines(output).isEmpty() && output.contains("stored 300"), output.constData());
        }
        HistoryStore store(m_path);
        const HistorySamples samples = store.ReadSamples(kDomain).samples;
        QCOMPARE(samples.size(), kWriters * kCount);
        for (int i = 0; i < samples.size(); ++i) {
            // Merged, the four ranges must form one unbroken row: for i = 300 this is start +
            // 180,000,000 ms with traffic 0, the first sample of the second writer.
            QCOMPARE(samples.at(i).time.toMSecsSinceEpoch(), start + qint64(i) * 600000);
            QCOMPARE(samples.at(i).traffic, double(i % kCount));
        }
    }

    void damagedFile_data()
    {
        QTest::addColumn<int>("keepBytes"); // of a real history, the rest garbage; -1: none

        QTest::newRow("garbage bytes") << -1;
        // Keeps the first 4096 bytes of a real history and replaces the rest with random bytes.
        QTest::newRow("valid header, garbage pages") << 4096;
    }

    void damagedFile()
    {
        QFETCH(int, keepBytes);
        QByteArray damaged;
        if (keepBytes >= 0) {
            // 400 samples make the file larger than the kept bytes plus one more page, so at least
            // one page past the header is overwritten.
            WriteHistory(m_path, 400);
            damaged = FileBytes(m_path);
            QVERIFY(damaged.size() > keepBytes + 4096);
            // The store wrote everything back when it closed, so the main file alone holds the
            // history that is being damaged.
            QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-wal")));
        }
        // A fixed seed gives the same garbage on every run.
        QRandomGenerator random(20261213);
        // Without a real file, 20,000 random bytes; otherwise the file keeps its length and
        // everything after keepBytes is replaced.
        const qsizetype garbage = keepBytes >= 0 ? damaged.size() - keepBytes : 20000;
        // qMax turns -1 into 0, so the garbage-only case starts from an empty array.
        damaged.truncate(qMax(keepBytes, 0));
        for (qsizetype i = 0; i < garbage; ++i)
            damaged.append(char(random.bounded(256)));
        {
            // In the garbage-only case no history has been written, so the folder may not exist
            // yet.
            QDir().mkpath(QFileInfo(m_path).absolutePath());
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }

        const QString folder = QFileInfo(m_path).absolutePath();
        HistoryStore store(m_path, FixedClock());
        const HistoryStatus status = store.StoreSample(Sample(kNow, 7));
        QVERIFY(status.ok);
        // The store must move the file aside, start a new one and still keep the sample, saying so
        // in the report of this call.
        QVERIFY2(status.report.startsWith(
                     QStringLiteral("Verlauf war beschädigt und wurde neu begonnen (alte Datei: "
                                    "history.sqlite.damaged-")),
            qPrintable(status.report));
        // The damaged file lies beside the new one, untouched.
        const QStringList aside
            = QDir(folder).entryList({QStringLiteral("history.sqlite.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(status.report.contains(aside.at(0)));
        // The moved file must hold exactly the damaged bytes that were written.
        QCOMPARE(FileBytes(QDir(folder).filePath(aside.at(0))), damaged);
        // The new file holds the new sample only; the next failure-free call says nothing.
        const HistoryRead read = store.ReadSamples(kDomain);
        QVERIFY(read.status.ok);
        QVERIFY(read.status.report.isEmpty());
        QCOMPARE(read.samples, HistorySamples {Sample(kNow, 7)});
    }

    // The file and its journal for the owner alone, in a folder for the owner alone; a history
    // left readable by an older version is made private too.
    void filesArePrivate()
    {
        // Only the permission bits are returned; -1 means the path could not be examined.
        const auto mode = [](const QString& path) {
            struct stat status
            {
            };
            return ::stat(QFile::encodeName(path).constData(), &status) == 0
                ? int(status.st_mode & 0777)
                : -1;
        };
        {
            HistoryStore store(m_path, FixedClock());
            QVERIFY(store.StoreSample(Sample(kNow, 1)).ok);
            // Checked while the store is still open, when the -wal and -shm files exist beside the
            // history.
            QCOMPARE(mode(QFileInfo(m_path).absolutePath()), 0700);
            for (const QString& suffix :
                {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QCOMPARE(mode(m_path + suffix), 0600);
        }
        // A mode of 0644 stands for a history left readable by others; the next store that writes
        // must narrow it back to 0600.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
        HistoryStore store(m_path, FixedClock());
        QVERIFY(store.StoreSample(Sample(kNow.addSecs(600), 2)).ok);
        QCOMPARE(mode(m_path), 0600);
    }

    // A store that only reads waits for no writer, and reads where it may not write.
    void readOnlyTakesNoLock()
    {
        WriteHistory(m_path, 3);
        {
            HistoryStore writer(m_path, FixedClock());
            QVERIFY(writer.StoreSample(Sample(kNow, 3)).ok); // leaves -wal and -shm
            const QString name = QStringLiteral("test-lock");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(m_path);
                QVERIFY(db.open());
                QSqlQuery lock(db);
                // BEGIN IMMEDIATE holds a write lock on a connection of its own until the ROLLBACK
                // below. A store that waited for it would take up to kBusyTimeoutMs, so the read
                // must finish in under half of that.
                QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
                QElapsedTimer timer;
                timer.start();
                HistoryStore reader(m_path, FixedClock(), HistoryAccess::ReadOnly);
                const HistoryRead read = reader.ReadSamples(kDomain);
                QVERIFY2(read.status.ok, qPrintable(read.status.report));
                QCOMPARE(read.samples.size(), 4);
                QVERIFY2(timer.elapsed() < HistoryStore::kBusyTimeoutMs / 2,
                    qPrintable(QString::number(timer.elapsed())));
                lock.exec(QStringLiteral("ROLLBACK"));
            }
            // Removed only after the handles in the inner scope are gone, the same rule RawValue
            // keeps.
            QSqlDatabase::removeDatabase(name);
        }
        // Root ignores the folder mode, so the read-only half of this test could not fail; it is
        // skipped.
        if (RunningAsRoot())
            QSKIP("root writes into any folder: the read-only folder would not hold");
        const QString folder = QFileInfo(m_path).absolutePath();
        const QStringList before = FolderEntries(folder);
        // A folder that allows no writing, and a clock three keep windows ahead: the reader must
        // still return all four samples and leave the folder exactly as it was, so it neither
        // prunes nor creates a file.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
        HistoryStore reader(
            m_path, FixedClock(kNow.addDays(3 * kHistoryKeepDays)), HistoryAccess::ReadOnly);
        const HistoryRead read = reader.ReadSamples(kDomain);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // The mode is put back before the checks, so a failing check does not leave a folder the
        // temporary directory cannot remove.
        QVERIFY2(read.status.ok, qPrintable(read.status.report));
        QCOMPARE(read.samples.size(), 4);
        QCOMPARE(FolderEntries(folder), before);
    }

    // Two programs that meet the same damaged file at the same moment: one moves it aside and
    // starts afresh, the other writes into the new file; neither sample is lost.
    void twoWritersMeetADamagedFile()
    {
        const QString folder = QFileInfo(m_path).absolutePath();
        const qint64 start = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch();
        // The two writers race anew in each of 40 rounds, to make a bad interleaving more likely
        // to turn up.
        for (int round = 0; round < 40; ++round) {
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
            {
                QFile file(m_path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // 8192 'x' bytes, which SQLite cannot read as a database.
                file.write(QByteArray(8192, 'x'));
            }
            QList<QProcess*> writers;
            for (int i = 0; i < 2; ++i) {
                auto* writer = new QProcess(this);
                writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                writer->start(QStringLiteral(QUORVANE_HISTORY_WRITER),
                    {m_path, kDomain, QStringLiteral("1"),
                        QString::number(start + qint64(i) * 600000), QStringLiteral("--wait")});
                QVERIFY(writer->waitForReadyRead(20000));
                QCOMPARE(writer->readLine().trimmed(), QByteArray("ready"));
                writers.append(writer);
            }
            for (QProcess* writer : writers)
                writer->write("go\n");
            for (QProcess* writer : writers) {
                QVERIFY(writer->waitForFinished(60000));
                QVERIFY(writer->readAll().contains("stored 1"));
                delete writer;
            }
            HistoryStore store(m_path);
            QCOMPARE(store.ReadSamples(kDomain).samples.size(), 2);
            // Only one of the two writers may have moved the damaged file aside.
            QCOMPARE(
                QDir(folder).entryList({QStringLiteral("history.sqlite.damaged-*")}).size(), 1);
        }
    }

    void newerFileIsLeftAlone()
    {
        WriteHistory(m_path, 2);
        // A connection of the test's own sets the version one above the store's; the assignment
        // yields no row, so RawValue returns null.
        QVERIFY(RawValue(
            m_path, QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion + 1))
                    .isNull());
        const QByteArray before = FileBytes(m_path);

        HistoryStore store(m_path, FixedClock());
        const HistoryStatus status = store.StoreSample(Sample(kNow.addSecs(3600), 9));
        // The store must refuse this file: no write and a single report, while the file's bytes
        // and the folder's listing stay as they were.
        QVERIFY(!status.ok);
        QCOMPARE(status.report,
            QStringLiteral(
                "Verlauf konnte nicht gespeichert werden: Datei stammt von einer neueren "
                "Programmversion."));
        const HistoryRead read = store.ReadSamples(kDomain);
        QVERIFY(!read.status.ok);
        // The failure is reported only on the first call; this read still fails, but says nothing.
        QVERIFY(read.status.report.isEmpty()); // said once
        QCOMPARE(FileBytes(m_path), before);
        QCOMPARE(FolderEntries(QFileInfo(m_path).absolutePath()),
            QStringList {QStringLiteral("history.sqlite")});
    }

    // A file of the first day (version 0: SQLite's empty file) is brought up to date.
    void migratesFromVersionZero()
    {
        // The folder exists, and RawValue's own connection then creates the file SQLite makes for
        // a new database, with user_version 0.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QVERIFY(RawValue(m_path, QStringLiteral("PRAGMA user_version")).toInt() == 0);
        QVERIFY(QFileInfo::exists(m_path));
        {
            HistoryStore store(m_path, FixedClock());
            QVERIFY(store.StoreSample(Sample(kNow, 1)).ok);
        }
        QCOMPARE(
            RawValue(m_path, QStringLiteral("PRAGMA user_version")).toInt(), kHistorySchemaVersion);
        // After the upgrade both tables exist, listed in name order.
        QCOMPARE(RawValue(m_path,
                     QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM "
                                    "sqlite_schema WHERE type = 'table' ORDER BY name)"))
                     .toString(),
            QStringLiteral("notifications,samples"));
        HistoryStore again(m_path, FixedClock());
        QCOMPARE(again.ReadSamples(kDomain).samples.size(), 1);
    }

    void refusedWriting_data()
    {
        QTest::addColumn<bool>("withFile"); // a history made by the test before
        QTest::addColumn<bool>("folderWritable"); // for the writer
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("report");

        // Without write permission on the folder nothing is stored, with or without a history;
        // where the folder is writable but the file is not, the old file is moved aside and all
        // three samples go into a new one.
        QTest::newRow("read-only folder")
            << false << false << 0
            << "Verlauf konnte nicht gespeichert werden: keine Schreibrechte.";
        QTest::newRow("read-only folder with a history")
            << true << false << 0
            << "Verlauf konnte nicht gespeichert werden: keine Schreibrechte.";
        QTest::newRow("a file that refuses writing")
            << true << true << 3
            << "Verlauf war nicht beschreibbar und wurde neu begonnen (alte Datei: "
               "history.sqlite.unwritable-";
    }

    void refusedWriting()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, folderWritable);
        QFETCH(int, stored);
        QFETCH(QString, report);

        if (RunningAsRoot() && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root without setpriv (util-linux): file modes would not hold");
        const QString folder = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        if (withFile)
            WriteHistory(m_path, 2);
        const QByteArray before = FileBytes(m_path);
        const QStringList entriesBefore = FolderEntries(folder);

        // The writer must reach the folder; it owns it only where it may write there.
        for (QString dir = folder; dir.startsWith(m_dir.path()); dir = QFileInfo(dir).path())
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        // As root, the writer runs as nobody: the folder is handed to nobody only where it should
        // be writable, and the root-owned file mode 0644 keeps nobody from writing it. Otherwise
        // the same limits come from modes.
        if (RunningAsRoot()) {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            if (folderWritable)
                QVERIFY(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, -1) == 0);
        } else {
            if (withFile)
                QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0444) == 0);
            if (!folderWritable)
                QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        }

        const qint64 start = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch();
        QProcess* writer
            = StartWriter({m_path, kDomain, QStringLiteral("3"), QString::number(start)});
        QVERIFY(writer->waitForFinished(60000));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(m_path).constData(), 0644);
        const QByteArray output = writer->readAll();
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0); // the check goes on
        const QStringList reports = ReportLines(output);
        QCOMPARE(reports.size(), 1); // said once, not for every sample
        QVERIFY2(reports.at(0).startsWith(report), qPrintable(reports.at(0)));
        QVERIFY2(
            output.contains(QStringLiteral("stored %1").arg(stored).toUtf8()), output.constData());

        // Nothing stored means nothing touched: the same listing and the same bytes.
        if (stored == 0) {
            QCOMPARE(FolderEntries(folder), entriesBefore);
            QCOMPARE(FileBytes(m_path), before);
        } else {
            // The old history lies beside the new one, as it was.
            const QStringList aside
                = QDir(folder)
                      .entryList({QStringLiteral("history.sqlite.unwritable-*")})
                      .filter(QRegularExpression(QStringLiteral("-\\d{6}$")));
            // The filter keeps only names ending in a dash and six digits; exactly one such file
            // must exist, holding the history as it was before.
            QCOMPARE(aside.size(), 1);
            QCOMPARE(FileBytes(QDir(folder).filePath(aside.at(0))), before);
            HistoryStore store(m_path);
            QCOMPARE(store.ReadSamples(kDomain).samples.size(), stored);
        }
    }

    void notificationsOncePerMonthDomainAndCondition()
    {
        // A notification is identified by domain, month and condition; changing any one of the
        // three below gives a key that has not been claimed yet.
        const NotificationKey key {
            kDomain, QStringLiteral("2026-12"), NotificationCondition::LimitWarning};
        HistoryStore store(m_path, FixedClock());
        QVERIFY(!store.NotificationGiven(key));
        const NotificationClaim claim = store.ClaimNotification(key);
        QVERIFY(claim.status.ok);
        // first is true only for the claim that records the key; every later claim, by this store
        // or by another on the same file, returns false.
        QVERIFY(claim.first);
        QVERIFY(store.NotificationGiven(key));
        QVERIFY(!store.ClaimNotification(key).first);
        // Another program's store sees it too.
        HistoryStore other(m_path, FixedClock());
        QVERIFY(!other.ClaimNotification(key).first);

        NotificationKey forecast = key;
        forecast.condition = NotificationCondition::ForecastOverLimit;
        QVERIFY(!store.NotificationGiven(forecast));
        QVERIFY(store.ClaimNotification(forecast).first);
        NotificationKey nextMonth = key;
        nextMonth.month = QStringLiteral("2027-01");
        QVERIFY(store.ClaimNotification(nextMonth).first);
        NotificationKey otherDomain = key;
        otherDomain.domain = QStringLiteral("other.example");
        QVERIFY(store.ClaimNotification(otherDomain).first);
    }
};

QUORVANE_TEST_MAIN(TestHistoryStore, QCoreApplication)
#include "test_history_store.moc"
