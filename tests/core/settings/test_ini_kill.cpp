// A program killed while it writes Quorvane.INI leaves a file that reads back whole: the key
// being written holds its old or its new value, the other keys are untouched, and the next
// write goes through.
#include "core/settings/ini_file.h"
#include "support/isolated_home.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestIniKill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesOldOrNewValue()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
        const QString section = QStringLiteral("common");
        // Values of very different lengths, so that a half-written file could not pass.
        const QString oldValue = QStringLiteral("A1B2C3");
        const QString newValue = QString(6000, QLatin1Char('F'));
        for (const QString& key : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
            WriteIniValue(section, key, QStringLiteral("feld") + key, path);
        WriteIniValue(section, QStringLiteral("3"), oldValue, path);

        QRandomGenerator random(20261212);
        int seenOld = 0;
        int seenNew = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(QUORVANE_INI_WRITER), {path, oldValue, newValue});
            QVERIFY(writer.waitForReadyRead(20000));
            QVERIFY(writer.readAll().startsWith("ready"));
            QTest::qSleep(int(random.bounded(1, 40)));
            writer.kill(); // SIGKILL: no chance to finish the write
            QVERIFY(writer.waitForFinished(20000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            const QString value
                = ReadIniValue(section, QStringLiteral("3"), QStringLiteral("<none>"), path);
            QVERIFY2(value == oldValue || value == newValue, qPrintable(value.left(40)));
            (value == oldValue ? seenOld : seenNew)++;
            for (const QString& key :
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
                QCOMPARE(ReadIniValue(section, key, QString(), path), QStringLiteral("feld") + key);
        }
        qInfo("killed %d times: old value %d times, new value %d times", seenOld + seenNew, seenOld,
            seenNew);

        // A lock or temporary file left by the killed writer does not block the next write.
        WriteIniValue(section, QStringLiteral("3"), QStringLiteral("danach"), path);
        QCOMPARE(
            ReadIniValue(section, QStringLiteral("3"), QString(), path), QStringLiteral("danach"));
    }
};

QUORVANE_TEST_MAIN(TestIniKill, QCoreApplication)
#include "test_ini_kill.moc"
