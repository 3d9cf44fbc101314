// A program killed while it writes Quorvane.INI leaves a file that reads back whole: the key
// being written holds its old or its new value, the other keys are untouched, and the next
// write goes through.
#include "core/settings/ini_file.h"
#include "support/isolated_home.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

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
};

QUORVANE_TEST_MAIN(TestIniKill, QCoreApplication)
#include "test_ini_kill.moc"
