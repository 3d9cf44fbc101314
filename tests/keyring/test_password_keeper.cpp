#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "keyring/password_keeper.h"
#include "support/fake_keyring.h"
#include "support/isolated_home.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Trouble = std::optional<KeyringTrouble>;
Q_DECLARE_METATYPE(Trouble)
Q_DECLARE_METATYPE(PasswordPlace)
Q_DECLARE_METATYPE(PasswordHome)
Q_DECLARE_METATYPE(PasswordKeeper::Access)

namespace {

const QString kDomain = QStringLiteral("www.example.org");
const QString kKey = QStringLiteral("kunde@www.example.org");

QString RawIniPassword(const QString& ini)
{
    return ReadIniValue(kIniSection, Setting::Password.Name(), QStringLiteral("(missing)"), ini);
}

} // namespace

// The keeper's rules against a keyring in memory and a real INI file; the real keyring is in
// test_keyring_session.
class TestPasswordKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void load_data();
    void load();
    void store_data();
    void store();
    void fileLetsGoOnlyAfterTheKeyringConfirmed();
    void sharedIniIsReadNeverWritten_data();
    void sharedIniIsReadNeverWritten();
    void noticeOnlyOnce();
    void changedLogin_data();
    void changedLogin();
    void callsAreAnsweredInOrder();

private:
    QTemporaryDir m_dir;
    QString m_ini;
};

void TestPasswordKeeper::init()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("Quorvane-%1.INI").arg(QTest::currentDataTag()));
    QFile::remove(m_ini);
}

void TestPasswordKeeper::load_data()
{
    QTest::addColumn<QString>("iniBefore");
    QTest::addColumn<QString>("keyringBefore"); // empty: no entry
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<PasswordHome>("home");
    QTest::addColumn<PasswordKeeper::Access>("access");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<PasswordPlace>("foundIn");
    QTest::addColumn<QString>("iniAfter");
    QTest::addColumn<QString>("keyringAfter");
    QTest::addColumn<int>("stores");

    const auto keyring = PasswordHome::Keyring;
    const auto keep = PasswordKeeper::Access::Keep;
    const QString g = QStringLiteral("geheim");
    QTest::newRow("in the keyring")
        << "" << g << Trouble() << keyring << keep << g << PasswordPlace::Keyring << "" << g << 0;
    QTest::newRow("file moves into the keyring")
        << g << "" << Trouble() << keyring << keep << g << PasswordPlace::File << "" << g << 1;
    QTest::newRow("file is newer than the keyring")
        << "neu"
        << "alt" << Trouble() << keyring << keep << "neu" << PasswordPlace::File << ""
        << "neu" << 1;
    QTest::newRow("no keyring") << g << "" << Trouble(KeyringTrouble::NoSessionBus) << keyring
                                << keep << g << PasswordPlace::File << g << "" << 0;
    QTest::newRow("nothing anywhere")
        << ""
        << "" << Trouble() << keyring << keep << "" << PasswordPlace::Nowhere << ""
        << "" << 0;
    QTest::newRow("back into the file") << "" << g << Trouble() << PasswordHome::File << keep << g
                                        << PasswordPlace::Keyring << g << "" << 1;
    QTest::newRow("read only moves nothing")
        << g << "" << Trouble() << keyring << PasswordKeeper::Access::ReadOnly << g
        << PasswordPlace::File << g << "" << 0;
    QTest::newRow("read only reads the keyring")
        << "" << g << Trouble() << keyring << PasswordKeeper::Access::ReadOnly << g
        << PasswordPlace::Keyring << "" << g << 0;
}

void TestPasswordKeeper::load()
{
    QFETCH(QString, iniBefore);
    QFETCH(QString, keyringBefore);
    QFETCH(Trouble, trouble);
    QFETCH(PasswordHome, home);
    QFETCH(PasswordKeeper::Access, access);
    QFETCH(QString, loaded);
    QFETCH(PasswordPlace, foundIn);
    QFETCH(QString, iniAfter);
    QFETCH(QString, keyringAfter);
    QFETCH(int, stores);

    QVERIFY(StoreField(PasswordField, iniBefore, m_ini));
    FakeKeyring keyring;
    if (!keyringBefore.isEmpty())
        keyring.entries.insert(kKey, keyringBefore);
    keyring.trouble = trouble;
    PasswordKeeper keeper(keyring, m_ini, home, access);
    QSignalSpy loads(&keeper, &PasswordKeeper::Loaded);
    QSignalSpy saves(&keeper, &PasswordKeeper::Stored);

    const PasswordLoad load = keeper.LoadAndWait(kDomain, QStringLiteral("kunde"));
    QCOMPARE(loads.count(), 1);
    QCOMPARE(load.password, loaded);
    QCOMPARE(load.place, foundIn);
    QCOMPARE(load.trouble, trouble.value_or(KeyringTrouble::None));
    QCOMPARE(saves.count(), stores);
    QCOMPARE(StoredField(PasswordField, m_ini), iniAfter);
    QCOMPARE(keyring.entries.value(kKey), keyringAfter);
    if (access == PasswordKeeper::Access::ReadOnly) {
        QVERIFY(!keyring.calls.join(' ').contains(QLatin1String("write")));
        QVERIFY(!keyring.calls.join(' ').contains(QLatin1String("remove")));
    }
}

void TestPasswordKeeper::store_data()
{
    QTest::addColumn<PasswordHome>("home");
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<bool>("iniWritable");
    QTest::addColumn<QString>("password");
    QTest::addColumn<PasswordPlace>("place");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("iniAfter");
    QTest::addColumn<QString>("keyringAfter");
    QTest::addColumn<bool>("notice");

    const QString g = QStringLiteral("geheim");
    const auto keyring = PasswordHome::Keyring;
    QTest::newRow("into the keyring")
        << keyring << Trouble() << true << g << PasswordPlace::Keyring << true << "" << g << false;
    QTest::newRow("no keyring") << keyring << Trouble(KeyringTrouble::NoService) << true << g
                                << PasswordPlace::File << true << g << "alt" << true;
    // No notice for a password that is nowhere: the failure is what the window must say.
    QTest::newRow("no keyring, file not writable")
        << keyring << Trouble(KeyringTrouble::Timeout) << false << g << PasswordPlace::Nowhere
        << false << ""
        << "alt" << false;
    QTest::newRow("into the file by choice") << PasswordHome::File << Trouble() << true << g
                                             << PasswordPlace::File << true << g << "" << false;
    QTest::newRow("emptied") << keyring << Trouble() << true << "" << PasswordPlace::Nowhere << true
                             << ""
                             << "" << false;
}

void TestPasswordKeeper::store()
{
    QFETCH(PasswordHome, home);
    QFETCH(Trouble, trouble);
    QFETCH(bool, iniWritable);
    QFETCH(QString, password);
    QFETCH(PasswordPlace, place);
    QFETCH(bool, saved);
    QFETCH(QString, iniAfter);
    QFETCH(QString, keyringAfter);
    QFETCH(bool, notice);

    if (iniWritable) {
        QVERIFY(StoreField(PasswordField, QStringLiteral("alt"), m_ini));
    } else {
        // A folder that is a file: no user, root included, can write below it.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        m_ini = blocker.fileName() + QStringLiteral("/Quorvane.INI");
    }
    FakeKeyring keyring;
    keyring.entries.insert(kKey, QStringLiteral("alt"));
    PasswordKeeper keeper(keyring, m_ini, home, PasswordKeeper::Access::Keep);
    keyring.trouble = trouble;
    QSignalSpy saves(&keeper, &PasswordKeeper::Stored);

    keeper.Store(kDomain, QStringLiteral("kunde"), password);
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(saves.count(), 1);
    const auto save = saves.first().first().value<PasswordSave>();
    QCOMPARE(save.place, place);
    QCOMPARE(save.saved, saved);
    QCOMPARE(save.trouble, trouble.value_or(KeyringTrouble::None));
    QCOMPARE(save.notice, notice ? FileFallbackNotice() : QString());
    QCOMPARE(keeper.Place(), place);
    if (iniWritable) {
        QCOMPARE(StoredField(PasswordField, m_ini), iniAfter);
        // The scrambled form, never the password itself.
        QVERIFY(password.isEmpty() || !RawIniPassword(m_ini).contains(password));
    }
    QCOMPARE(keyring.entries.value(kKey), keyringAfter);
}

void TestPasswordKeeper::fileLetsGoOnlyAfterTheKeyringConfirmed()
{
    QVERIFY(StoreField(PasswordField, QStringLiteral("geheim"), m_ini));
    FakeKeyring keyring;
    QString iniDuringWrite;
    keyring.onWrite = [&] { iniDuringWrite = StoredField(PasswordField, m_ini); };
    PasswordKeeper keeper(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    keeper.Load(kDomain, QStringLiteral("kunde"));
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(iniDuringWrite, QStringLiteral("geheim"));
    // The key is kept, with the empty value.
    QCOMPARE(RawIniPassword(m_ini), QString());
    QCOMPARE(keyring.entries.value(kKey), QStringLiteral("geheim"));
    QCOMPARE(keeper.Place(), PasswordPlace::Keyring);
    QVERIFY(keeper.PlaceText().contains(QStringLiteral("„Quorvane: kunde@www.example.org“")));
}

void TestPasswordKeeper::sharedIniIsReadNeverWritten_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<PasswordPlace>("foundIn");
    QTest::addColumn<QString>("ownAfter"); // the raw value in the user's INI
    QTest::newRow("with a keyring")
        << Trouble() << PasswordPlace::File << QStringLiteral("(missing)");
    QTest::newRow("no keyring") << Trouble(KeyringTrouble::NoService) << PasswordPlace::File
                                << QStringLiteral("(missing)");
}

// An administrator's INI holds the password and the user's own INI holds nothing yet: the
// password is found there and stays there, out of the keyring, so that the administrator's
// next change of it is the one the next start uses.
void TestPasswordKeeper::sharedIniIsReadNeverWritten()
{
    QFETCH(Trouble, trouble);
    QFETCH(PasswordPlace, foundIn);
    QFETCH(QString, ownAfter);

    const QString shared = m_ini + QStringLiteral(".shared");
    QFile::remove(shared);
    QVERIFY(StoreField(PasswordField, QStringLiteral("geheim"), shared));
    const QByteArray sharedBefore = [&] {
        QFile file(shared);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    FakeKeyring keyring;
    keyring.trouble = trouble;
    PasswordKeeper keeper(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    keeper.SetSharedIniFile(shared);

    const PasswordLoad load = keeper.LoadAndWait(kDomain, QStringLiteral("kunde"));
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(load.password, QStringLiteral("geheim"));
    QCOMPARE(load.place, foundIn);
    QCOMPARE(RawIniPassword(m_ini), ownAfter);
    QFile file(shared);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sharedBefore);
    file.close();
    QVERIFY(keyring.entries.isEmpty());

    QVERIFY(StoreField(PasswordField, QStringLiteral("neu"), shared));
    PasswordKeeper next(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    next.SetSharedIniFile(shared);
    QCOMPARE(next.LoadAndWait(kDomain, QStringLiteral("kunde")).password, QStringLiteral("neu"));
    // The window stores the field at each validation: the shared password still stays shared.
    next.Store(kDomain, QStringLiteral("kunde"), QStringLiteral("neu"));
    QVERIFY(next.WaitForIdle(5000));
    QVERIFY(keyring.entries.isEmpty());
    QCOMPARE(RawIniPassword(m_ini), ownAfter);
}

void TestPasswordKeeper::noticeOnlyOnce()
{
    FakeKeyring keyring;
    keyring.trouble = KeyringTrouble::UnlockRefused;
    PasswordKeeper keeper(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    QSignalSpy saves(&keeper, &PasswordKeeper::Stored);
    for (const char* password : {"eins", "zwei", "drei"})
        keeper.Store(kDomain, QStringLiteral("kunde"), QString::fromLatin1(password));
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(saves.count(), 3);
    QCOMPARE(saves.at(0).first().value<PasswordSave>().notice,
        QStringLiteral("Passwort in der Datei gespeichert (kein Schlüsselbund)"));
    QCOMPARE(saves.at(1).first().value<PasswordSave>().notice, QString());
    QCOMPARE(saves.at(2).first().value<PasswordSave>().notice, QString());
    QCOMPARE(StoredField(PasswordField, m_ini), QStringLiteral("drei"));
    QVERIFY(keeper.PlaceText().contains(QLatin1String("Entsperren abgelehnt")));
}

void TestPasswordKeeper::changedLogin_data()
{
    QTest::addColumn<QString>("newDomain");
    QTest::addColumn<QString>("newLogin");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("login changed")
        << kDomain << "kunde2"
        << QStringList {"read kunde@www.example.org", "write kunde2@www.example.org",
               "remove kunde@www.example.org"}
        << QStringList {"kunde2@www.example.org"};
    QTest::newRow("domain changed")
        << "b.example.org"
        << "kunde" << QStringList {"read kunde@www.example.org", "write kunde@b.example.org"}
        << QStringList {"kunde@b.example.org", kKey};
}

void TestPasswordKeeper::changedLogin()
{
    QFETCH(QString, newDomain);
    QFETCH(QString, newLogin);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, entries);

    FakeKeyring keyring;
    keyring.entries.insert(kKey, QStringLiteral("geheim"));
    PasswordKeeper keeper(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    keeper.Load(kDomain, QStringLiteral("kunde"));
    keeper.Store(newDomain, newLogin, QStringLiteral("geheim"));
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(keyring.calls, calls);
    QCOMPARE(keyring.entries.keys(), entries);
}

void TestPasswordKeeper::callsAreAnsweredInOrder()
{
    FakeKeyring keyring;
    PasswordKeeper keeper(keyring, m_ini, PasswordHome::Keyring, PasswordKeeper::Access::Keep);
    QStringList order;
    connect(&keeper, &PasswordKeeper::Loaded, this,
        [&](const PasswordLoad& load) { order << QStringLiteral("loaded ") + load.password; });
    connect(&keeper, &PasswordKeeper::Stored, this,
        [&](const PasswordSave&) { order << QStringLiteral("stored"); });
    keeper.Store(kDomain, QStringLiteral("kunde"), QStringLiteral("eins"));
    keeper.Load(kDomain, QStringLiteral("kunde"));
    // Nothing is answered from inside the call.
    QVERIFY(order.isEmpty());
    QVERIFY(keeper.Busy());
    QVERIFY(keeper.WaitForIdle(5000));
    QCOMPARE(order, (QStringList {"stored", "loaded eins"}));
}

QUORVANE_TEST_MAIN(TestPasswordKeeper, QCoreApplication)
#include "test_password_keeper.moc"
