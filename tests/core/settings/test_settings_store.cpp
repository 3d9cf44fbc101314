/*
 * Tests the per-user settings store through SaveAppSetting, GetAppSetting and SettingsBatch, and
 * tests the RealNumberText formatting of real numbers. init removes the store before each case, so
 * each case starts from a fresh system. StoreFileBytes reads what really reached the file or
 * registry, apart from the cached view of QSettings. The Save and Get helpers let table rows carry
 * integers, real numbers and text in one QVariant column.
 */
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"
#include "support/isolated_home.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// Asks QSettings for the native per-user location of the store: a .conf file under HOME on other
// systems and a registry path on Windows, as the first test expects.
QString StoreFileName()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane"))
        .fileName();
}

#ifdef Q_OS_WIN
// On Windows the store is the user's registry key: its values as "key=value" lines, read by a
// QSettings of its own, which has nothing cached.
QByteArray StoreFileBytes()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane"));
    QByteArray lines;
    for (const QString& key : store.allKeys())
        lines += (key + '=' + store.value(key).toString() + '\n').toUtf8();
    return lines;
}

void RemoveStore()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmorin Software"),
        QStringLiteral("Quorvane"))
        .clear();
}
#else
QByteArray StoreFileBytes()
{
    QFile file(StoreFileName());
    // A missing or unreadable file gives empty bytes, so the contains checks fail instead of
    // erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RemoveStore()
{
    // Off Windows, deleting the file is enough to leave the next case with no store at all.
    QFile::remove(StoreFileName());
}
#endif

// Calls the overload that matches the value's type, as the callers do.
void Save(const QString& key, const QVariant& value)
{
    // QVariant(6435.0) is a Double and goes to the real-number overload; anything that is neither
    // Int nor Double, such as text, goes to the text overload.
    switch (value.typeId()) {
    case QMetaType::Int:
        SaveAppSetting(key, value.toInt());
        break;
    case QMetaType::Double:
        SaveAppSetting(key, value.toDouble());
        break;
    default:
        SaveAppSetting(key, value.toString());
    }
}

// Every GetAppSetting overload returns text, so the type of the default only picks the overload,
// and the tests compare text.
QString Get(const QString& key, const QVariant& defaultValue)
{
    switch (defaultValue.typeId()) {
    case QMetaType::Int:
        return GetAppSetting(key, defaultValue.toInt());
    case QMetaType::Double:
        return GetAppSetting(key, defaultValue.toDouble());
    default:
        return GetAppSetting(key, defaultValue.toString());
    }
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { RemoveStore(); }
    void storeLivesInTheUsersConfiguration();
    void defaultsOnAFreshSystem_data();
    void defaultsOnAFreshSystem();
    void savedValueReadsBack_data();
    void savedValueReadsBack();
    void laterValueReplacesEarlier();
    void everyWriteReachesTheDisk();
    void sameValueIsNotWrittenAgain();
    void batchWritesOnceWhenItCloses();
    void damagedStoreFileIsNoFailure();
    void realNumberText_data();
    void realNumberText();
};

void TestSettingsStore::storeLivesInTheUsersConfiguration()
{
#ifdef Q_OS_WIN
    // On Windows the native user store is a registry key, so its name is the key's path and the
    // HOME checks after it do not apply.
    QCOMPARE(StoreFileName(),
        QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Velmorin Software\\Quorvane"));
    return;
#endif
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    QVERIFY(StoreFileName().startsWith(home + QLatin1Char('/')));
    QVERIFY(StoreFileName().endsWith(QStringLiteral("/Velmorin Software/Quorvane.conf")));
}

void TestSettingsStore::defaultsOnAFreshSystem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("option box") << QStringLiteral("LAN") << QVariant(0) << QStringLiteral("0");
    QTest::newRow("digit-first key") << QStringLiteral("3D") << QVariant(0) << QStringLiteral("0");
    QTest::newRow("placement") << QStringLiteral("_Top") << QVariant(-1) << QStringLiteral("-1");
    // The real default -1.0 comes back as "-1", with no decimal part.
    QTest::newRow("placement as real number")
        << QStringLiteral("_Width") << QVariant(-1.0) << QStringLiteral("-1");
    QTest::newRow("proxy name") << QStringLiteral("ProxyName")
                                << QVariant(QStringLiteral("MeinProxy"))
                                << QStringLiteral("MeinProxy");
    QTest::newRow("proxy port") << QStringLiteral("ProxyPort") << QVariant(QStringLiteral("8080"))
                                << QStringLiteral("8080");
    QTest::newRow("empty text default")
        << QStringLiteral("ProxyName") << QVariant(QString()) << QString();
}

void TestSettingsStore::defaultsOnAFreshSystem()
{
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QString, expected);
    QCOMPARE(Get(key, defaultValue), expected);
    QVERIFY2(!QFile::exists(StoreFileName()), "reading created the store");
}

void TestSettingsStore::savedValueReadsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("option ticked") << QStringLiteral("LAN") << QVariant(1) << QStringLiteral("1");
    QTest::newRow("digit-first key") << QStringLiteral("3D") << QVariant(1) << QStringLiteral("1");
    QTest::newRow("port as integer")
        << QStringLiteral("ProxyPort") << QVariant(3128) << QStringLiteral("3128");
    QTest::newRow("negative integer")
        << QStringLiteral("_Left") << QVariant(-150) << QStringLiteral("-150");
    // 6435.0 stored as a real number reads back as "6435", without a fraction.
    QTest::newRow("whole real number")
        << QStringLiteral("_Height") << QVariant(6435.0) << QStringLiteral("6435");
    QTest::newRow("text with comma and blanks")
        << QStringLiteral("ProxyName") << QVariant(QStringLiteral(" proxy, intern "))
        << QStringLiteral(" proxy, intern ");
    // Text shaped like QSettings markup, with a leading @Variant( plus quotes, semicolon, hash and
    // backslash, must come back unchanged.
    QTest::newRow("text that looks like markup")
        << QStringLiteral("ProxyName") << QVariant(QStringLiteral("@Variant(x)=\"y\";#z\\"))
        << QStringLiteral("@Variant(x)=\"y\";#z\\");
    QTest::newRow("umlauts") << QStringLiteral("ProxyName")
                             << QVariant(QStringLiteral("müller-proxy"))
                             << QStringLiteral("müller-proxy");
    QTest::newRow("empty text") << QStringLiteral("ProxyName") << QVariant(QString()) << QString();
}

void TestSettingsStore::savedValueReadsBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    Save(key, value);
    // The default must not win over a stored value, whatever its type.
    QCOMPARE(GetAppSetting(key, QStringLiteral("default")), expected);
    // The same key is read twice, once through the text overload and once through the integer one,
    // and both must return the stored text.
    QCOMPARE(GetAppSetting(key, -1), expected);
}

void TestSettingsStore::laterValueReplacesEarlier()
{
    SaveAppSetting(QStringLiteral("ProxyName"), QStringLiteral("erster"));
    SaveAppSetting(QStringLiteral("ProxyName"), QStringLiteral("zweiter"));
    QCOMPARE(GetAppSetting(QStringLiteral("ProxyName"), QStringLiteral("MeinProxy")),
        QStringLiteral("zweiter"));
    SaveAppSetting(QStringLiteral("UseProxy"), 1);
    SaveAppSetting(QStringLiteral("UseProxy"), 0);
    // The stored 0 wins over the default 1, so a zero value is not taken for a missing one.
    QCOMPARE(GetAppSetting(QStringLiteral("UseProxy"), 1), QStringLiteral("0"));
}

void TestSettingsStore::everyWriteReachesTheDisk()
{
    // Read the file itself, not through QSettings, whose cache would hide a missing write.
    SaveAppSetting(QStringLiteral("AutoUnload"), 1);
    QVERIFY(StoreFileBytes().contains("AutoUnload=1"));
    SaveAppSetting(QStringLiteral("_Top"), 1200.0);
    // _Top saved as 1200.0 is written as "1200".
    QVERIFY(StoreFileBytes().contains("_Top=1200"));
    SaveAppSetting(QStringLiteral("AutoUnload"), 0);
    const QByteArray bytes = StoreFileBytes();
    QVERIFY(bytes.contains("AutoUnload=0"));
    // Changing AutoUnload afterwards keeps the earlier _Top in the store.
    QVERIFY(bytes.contains("_Top=1200"));
}

void TestSettingsStore::sameValueIsNotWrittenAgain()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the store is a registry key, not a file that is rewritten.");
#endif
    SaveAppSetting(QStringLiteral("AutoUnload"), 1);
    // A comment only survives as long as nobody rewrites the file.
    {
        QFile file(StoreFileName());
        // Append adds a comment line after what the store wrote, without going through QSettings.
        QVERIFY(file.open(QIODevice::Append));
        file.write("; von Hand\n");
    }
    SaveAppSetting(QStringLiteral("AutoUnload"), 1);
    // Saving the value the file already holds leaves the file untouched, so the comment is still
    // there.
    QVERIFY(StoreFileBytes().contains("; von Hand"));
    SaveAppSetting(QStringLiteral("AutoUnload"), 0);
    // A changed value rewrites the file, and the rewrite drops the hand-written comment.
    QVERIFY(!StoreFileBytes().contains("; von Hand"));
    QVERIFY(StoreFileBytes().contains("AutoUnload=0"));
}

void TestSettingsStore::batchWritesOnceWhenItCloses()
{
    SaveAppSetting(QStringLiteral("AutoUnload"), 1);
    // Named before the batch: any QSettings of the store made during it writes it out.
    const QString fileName = StoreFileName();
    // Reads the file directly and bypasses QSettings; it is marked maybe_unused because the
    // Windows build compiles out its only uses.
    [[maybe_unused]] const auto fileBytes = [&fileName] {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        const SettingsBatch batch;
        SaveAppSetting(QStringLiteral("_Top"), 1200.0);
        {
            // Closing a nested batch does not write the file: the checks after it still find
            // neither value there.
            const SettingsBatch inner;
            SaveAppSetting(QStringLiteral("_Left"), 300.0);
        }
        // The batch's own values read back at once; the file only gets them at the end.
        QCOMPARE(GetAppSetting(QStringLiteral("_Left"), 0.0), QStringLiteral("300"));
#ifndef Q_OS_WIN
        QVERIFY(!fileBytes().contains("_Left"));
        QVERIFY(!fileBytes().contains("_Top"));
#endif
    }
    // Closing the outer batch writes both of its values, together with the value saved before it.
    const QByteArray bytes = StoreFileBytes();
    QVERIFY(bytes.contains("AutoUnload=1"));
    QVERIFY(bytes.contains("_Top=1200"));
    QVERIFY(bytes.contains("_Left=300"));
}

void TestSettingsStore::damagedStoreFileIsNoFailure()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the store is a registry key, not a file that could be damaged.");
#endif
    // Creates the store file first, so the junk below overwrites an existing file.
    SaveAppSetting(QStringLiteral("LAN"), 1);
    {
        QFile file(StoreFileName());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 131 + 7) % 256));
        file.write(junk);
    }
    // Whatever the damaged file holds, reading must not crash, and the store must take and
    // give back new values afterwards.
    GetAppSetting(QStringLiteral("LAN"), 0);
    SaveAppSetting(QStringLiteral("ProxyPort"), 3128);
    // A new value saved after the damage reads back as "3128", not as the default.
    QCOMPARE(
        GetAppSetting(QStringLiteral("ProxyPort"), QStringLiteral("8080")), QStringLiteral("3128"));
}

void TestSettingsStore::realNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German decimal comma")
        << 1.5 << QStringLiteral("de_DE") << QStringLiteral("1,5");
    // None of these rows adds a group separator, so 1234.25 reads "1234,25" in German and 12345.5
    // reads "12345.5" in English.
    QTest::newRow("German, no thousands separator")
        << 1234.25 << QStringLiteral("de_DE") << QStringLiteral("1234,25");
    QTest::newRow("English, no thousands separator")
        << 12345.5 << QStringLiteral("en_US") << QStringLiteral("12345.5");
    QTest::newRow("whole number without separator")
        << 6435.0 << QStringLiteral("de_DE") << QStringLiteral("6435");
    // 1000000.0 comes out as plain digits, not in an exponent form.
    QTest::newRow("large whole number in plain digits")
        << 1000000.0 << QStringLiteral("de_DE") << QStringLiteral("1000000");
    QTest::newRow("negative") << -1.0 << QStringLiteral("de_DE") << QStringLiteral("-1");
    QTest::newRow("zero") << 0.0 << QStringLiteral("de_DE") << QStringLiteral("0");
    // The C locale writes a decimal point, and 0.001 keeps its leading zero.
    QTest::newRow("small fraction") << 0.001 << QStringLiteral("C") << QStringLiteral("0.001");
}

void TestSettingsStore::realNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, localeName);
    QFETCH(QString, expected);
    // Each row builds its locale from a name, so the result does not depend on the machine's own
    // locale.
    QCOMPARE(RealNumberText(value, QLocale(localeName)), expected);
}

QUORVANE_TEST_MAIN(TestSettingsStore, QCoreApplication)
#include "test_settings_store.moc"
