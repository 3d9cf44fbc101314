// A program killed while it writes Quorvane.INI leaves a file that reads back whole: the key
// being written holds its old or its new value, the other keys are untouched, and the next
// write goes through.
#include "core/settings/ini_file.h"
#include "core/settings/ini_in_place.h"
#include "support/isolated_home.h"
#include "support/other_user.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kSection = QStringLiteral("common");
// Values of very different lengths, so that a half-written file could not pass.
const QString kOldValue = QStringLiteral("A1B2C3");
const QString kNewValue = QString(6000, QLatin1Char('F'));

void WriteStartingFile(const QString& path)
{
    for (const QString& key : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
        WriteIniValue(kSection, key, QStringLiteral("feld") + key, path);
    WriteIniValue(kSection, QStringLiteral("3"), kOldValue, path);
}

} // namespace

class TestIniKill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The writer stops halfway through the file's text and is killed there, every time: the
    // file still holds the old value, and the other keys.
    void killInsideTheWriteLeavesTheOldValue()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
        WriteStartingFile(path);
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(QUORVANE_INI_WRITER),
                {path, kOldValue, kNewValue, QStringLiteral("stop-inside")});
            QVERIFY(writer.waitForReadyRead(20000));
            QCOMPARE(writer.readAll(), QByteArray("inside\n"));
            writer.kill();
            QVERIFY(writer.waitForFinished(20000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("<none>"), path),
                kOldValue);
            for (const QString& key :
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
                QCOMPARE(
                    ReadIniValue(kSection, key, QString(), path), QStringLiteral("feld") + key);
        }
        WriteIniValue(kSection, QStringLiteral("3"), kNewValue, path);
        QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QString(), path), kNewValue);
    }

    // Kills at random moments, the lock file's included.
    void killedWriterLeavesOldOrNewValue()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
        WriteStartingFile(path);

        QRandomGenerator random(20261212);
        int seenOld = 0;
        int seenNew = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(QUORVANE_INI_WRITER), {path, kOldValue, kNewValue});
            QVERIFY(writer.waitForReadyRead(20000));
            QVERIFY(writer.readAll().startsWith("ready"));
            QTest::qSleep(int(random.bounded(1, 40)));
            writer.kill(); // SIGKILL: no chance to finish the write
            QVERIFY(writer.waitForFinished(20000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            const QString value
                = ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("<none>"), path);
            QVERIFY2(value == kOldValue || value == kNewValue, qPrintable(value.left(40)));
            (value == kOldValue ? seenOld : seenNew)++;
            for (const QString& key :
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
                QCOMPARE(
                    ReadIniValue(kSection, key, QString(), path), QStringLiteral("feld") + key);
        }
        qInfo("killed %d times: old value %d times, new value %d times", seenOld + seenNew, seenOld,
            seenNew);

        // A lock or temporary file left by the killed writer does not block the next write.
        WriteIniValue(kSection, QStringLiteral("3"), QStringLiteral("danach"), path);
        QCOMPARE(
            ReadIniValue(kSection, QStringLiteral("3"), QString(), path), QStringLiteral("danach"));
    }

    // A locked program folder: the user may write the INI but not the folder, so the file
    // cannot be replaced and is written in place. The writer runs as another user, since root
    // could write the folder all the same.
    void killedWriterInALockedFolderLeavesOldOrNewValue()
    {
        if (!RunningAsRoot())
            QSKIP("needs root to run the writer as another user");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString folder = dir.filePath(QStringLiteral("programm"));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.config")) && QDir().mkpath(folder));
        QVERIFY(::chown(QFile::encodeName(home).constData(), kOtherUser, kOtherUser) == 0
            && ::chown(QFile::encodeName(home + QStringLiteral("/.config")).constData(), kOtherUser,
                   kOtherUser)
                == 0);
        // Where the other user can run it, whoever's home the build folder is in.
        const QString writer = dir.filePath(QStringLiteral("ini_writer"));
        QVERIFY(QFile::copy(QStringLiteral(QUORVANE_INI_WRITER), writer));

        const QString path = folder + QStringLiteral("/Quorvane.INI");
        WriteStartingFile(path);
        QVERIFY(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0);
        // The writer keeps an unfinished write in its configuration folder; reading here sees
        // it only with the same folder.
        const QByteArray ownConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", ownConfig); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));

        const auto expectOldOrNew = [&](const QString& context) {
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(context));
            const QString value
                = ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("<none>"), path);
            QVERIFY2(value == kOldValue || value == kNewValue,
                qPrintable(context + QStringLiteral(": ") + value.left(40)));
            for (const QString& key :
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
                QCOMPARE(
                    ReadIniValue(kSection, key, QString(), path), QStringLiteral("feld") + key);
        };

        // First at a point known in advance: a file size limit of 1 KiB ends the writer
        // (SIGXFSZ) in the middle of its first write, as a full disk or a kill would.
        {
            QProcess limited;
            limited.setProcessEnvironment(environment);
            limited.setChildProcessModifier([] {
                const rlimit limit {1024, 1024};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::setgroups(0, nullptr) != 0
                    || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
                    ::_exit(127);
            });
            limited.start(writer, {path, kNewValue, kOldValue});
            QVERIFY(limited.waitForFinished(20000));
            QCOMPARE(limited.exitStatus(), QProcess::CrashExit);
            expectOldOrNew(QStringLiteral("cut at 1 KiB"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QString(), path), kOldValue);
        }

        // Then halfway through writing over the INI itself: the new content is complete in the
        // pending file, which readers take until the next write finishes it.
        {
            QProcess stopped;
            stopped.setProcessEnvironment(environment);
            StartAsUser(stopped, kOtherUser);
            stopped.start(writer, {path, kOldValue, kNewValue, QStringLiteral("stop-inside-ini")});
            QVERIFY(stopped.waitForReadyRead(20000));
            QCOMPARE(stopped.readAll(), QByteArray("inside\n"));
            stopped.kill();
            QVERIFY(stopped.waitForFinished(20000));
            QVERIFY(!PendingIniFile(path).isEmpty());
            expectOldOrNew(QStringLiteral("stopped inside the INI"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QString(), path), kNewValue);
        }

        QRandomGenerator random(20261213);
        for (int round = 0; round < 25; ++round) {
            QProcess killed;
            killed.setProcessEnvironment(environment);
            StartAsUser(killed, kOtherUser);
            killed.start(writer, {path, kOldValue, kNewValue});
            QVERIFY(killed.waitForReadyRead(20000));
            QVERIFY(killed.readAll().startsWith("ready"));
            QTest::qSleep(int(random.bounded(1, 40)));
            killed.kill();
            QVERIFY(killed.waitForFinished(20000));
            expectOldOrNew(QStringLiteral("round %1").arg(round));
            if (QTest::currentTestFailed())
                return;
        }

        // The next writer finishes what a killed one left and goes on.
        QProcess last;
        last.setProcessEnvironment(environment);
        StartAsUser(last, kOtherUser);
        last.start(writer, {path, QStringLiteral("danach"), QStringLiteral("danach")});
        QVERIFY(last.waitForReadyRead(20000));
        last.kill();
        QVERIFY(last.waitForFinished(20000));
        QCOMPARE(
            ReadIniValue(kSection, QStringLiteral("3"), QString(), path), QStringLiteral("danach"));
        QCOMPARE(QFileInfo(path).ownerId(), uint(kOtherUser));
    }
};

QUORVANE_TEST_MAIN(TestIniKill, QCoreApplication)
#include "test_ini_kill.moc"
