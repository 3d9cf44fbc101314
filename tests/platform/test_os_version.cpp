/*
 * Checks how OsVersionText prints a version packed by PackOsVersion. The version comes either from
 * explicit Windows version fields or from KernelVersionRecord reading a Linux release string. A
 * last test checks that WindowsVersionText on the running system gives three dot-separated numbers
 * matching RunningOsVersionText.
 */
#include "platform/os_version.h"
#include "support/isolated_home.h"
#include "support/running_os_version.h"

#include <QRegularExpression>
#include <QSysInfo>

class TestOsVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void packsAndWrites_data()
    {
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<quint32>("build");
        QTest::addColumn<quint32>("platformId");
        QTest::addColumn<QString>("text");
        QTest::newRow("XP") << 5u << 1u << 2600u << 2u << QStringLiteral("5.1.2600");
        QTest::newRow("Vista, no leading zeros")
            << 6u << 0u << 6002u << 2u << QStringLiteral("6.0.6002");
        // For kWin32WindowsPlatform the build field already holds major from bit 24 up, minor in
        // bits 16 to 23 and the build below. The separate major and minor are 0, yet the text
        // reads 4.10.2222 out of the build field.
        QTest::newRow("95 family: build field already packed")
            << 0u << 0u << ((4u << 24) | (10u << 16) | 2222u) << kWin32WindowsPlatform
            << QStringLiteral("4.10.2222");
        QTest::newRow("no thousands separator")
            << 10u << 0u << 19045u << 2u << QStringLiteral("10.0.19045");
        // Only the low 16 bits of the build survive: 70000 − 65536 = 4464. Likewise major keeps 8
        // bits: 300 − 256 = 44.
        QTest::newRow("build beyond 16 bits is cut")
            << 10u << 0u << 70000u << 2u << QStringLiteral("10.0.4464");
        QTest::newRow("major beyond 8 bits is cut")
            << 300u << 1u << 5u << 2u << QStringLiteral("44.1.5");
    }
    void packsAndWrites()
    {
        QFETCH(quint32, major);
        QFETCH(quint32, minor);
        QFETCH(quint32, build);
        QFETCH(quint32, platformId);
        QFETCH(QString, text);
        QCOMPARE(OsVersionText(PackOsVersion({major, minor, build, platformId})), text);
    }

    void readsKernelReleases_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("text");
        QTest::newRow("Debian") << QStringLiteral("6.1.0-18-amd64") << QStringLiteral("6.1.0");
        QTest::newRow("suffix") << QStringLiteral("5.15.133+") << QStringLiteral("5.15.133");
        // Missing parts read as 0, and anything after the third number, such as -18-amd64 or +, is
        // dropped. A string with no leading number gives 0.0.0.
        QTest::newRow("two numbers") << QStringLiteral("4.19") << QStringLiteral("4.19.0");
        QTest::newRow("one number") << QStringLiteral("6") << QStringLiteral("6.0.0");
        QTest::newRow("rubbish") << QStringLiteral("abc") << QStringLiteral("0.0.0");
        QTest::newRow("empty") << QString() << QStringLiteral("0.0.0");
    }
    void readsKernelReleases()
    {
        QFETCH(QString, release);
        QFETCH(QString, text);
        QCOMPARE(OsVersionText(PackOsVersion(KernelVersionRecord(release))), text);
    }

    void runningSystemGivesThreeNumbers()
    {
        const QString text = WindowsVersionText();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(text).hasMatch(),
            qPrintable(text));
        QCOMPARE(text, RunningOsVersionText());
    }
};

QUORVANE_TEST_MAIN(TestOsVersion, QCoreApplication)
#include "test_os_version.moc"
