#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_store.h"
#include "core/window/program_state.h"
#include "support/fake_keyring.h"
#include "support/form1_probe.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/statistics_server.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/window/form1.h"
#include "ui/window/window_password.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using Entries = QMap<QString, QString>;
using Trouble = std::optional<KeyringTrouble>;
Q_DECLARE_METATYPE(Trouble)

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");
const QString kNotice = QStringLiteral(" Passwort in der Datei gespeichert (kein Schlüsselbund)");

// The INI's password key as stored: "<none>" when there is no key.
QString RawIniPassword()
{
    return ReadIniValue(QStringLiteral("common"), QStringLiteral("3"), QStringLiteral("<none>"),
        Form1Run::IniPath());
}

FakeKeyring SessionKeyring(const Entries& entries, Trouble trouble = std::nullopt, int delayMs = 0)
{
    FakeKeyring keyring;
    keyring.entries = entries;
    keyring.trouble = trouble;
    keyring.delayMs = delayMs;
    return keyring;
}

} // namespace

// The window and the keyring (one in memory): the password read after start-up without holding
// the window up, stored where the INI was written, and the field's tooltip saying where it is.
// The real keyring is in the e2e test (tests/e2e/keyring.sh).
class TestWindowPassword : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> m_server;
    QString m_domain;
    QString m_key;

    void StoreFields(const QString& password)
    {
        Form1Run::StoreFields(m_domain, QStringLiteral("100000"), kLogin, password);
        // As the window leaves it once the keyring holds the password: the empty value.
        if (password.isEmpty())
            WriteIniValue(
                QStringLiteral("common"), QStringLiteral("3"), QString(), Form1Run::IniPath());
    }

private Q_SLOTS:
    void init()
    {
        Form1Run::ForgetEverything();
        m_server = StatisticsServer(kLogin, kPassword, TestDataFile("worked_example.html"));
        QVERIFY(m_server);
        m_domain = m_server->Authority();
        m_key = kLogin + QLatin1Char('@') + m_domain;
    }
    void cleanup() { m_server.reset(); }

    void startUpFindsThePassword_data()
    {
        QTest::addColumn<QString>("iniPassword");
        QTest::addColumn<QString>("entry"); // the keyring's password before, or none
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<bool>("inFile"); // PasswordInFile=1
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("iniAfter"); // unscrambled; "" for the empty value
        QTest::addColumn<QString>("entryAfter");
        QTest::addColumn<QString>("tooltip");

        const QString keyring = QStringLiteral("Das Passwort liegt im Schlüsselbund der Sitzung");
        const Trouble none;
        QTest::newRow("the keyring holds it")
            << "" << kPassword << none << false << kPassword << "" << kPassword << keyring;
        QTest::newRow("the INI's password moves into the keyring")
            << kPassword << "" << none << false << kPassword << "" << kPassword << keyring;
        QTest::newRow("the INI's password is newer than the keyring's")
            << kPassword << "veraltet" << none << false << kPassword << "" << kPassword << keyring;
        QTest::newRow("no keyring: the INI as before")
            << kPassword << "" << Trouble(KeyringTrouble::NoSessionBus) << false << kPassword
            << kPassword << ""
            << "Das Passwort liegt verschleiert in der Datei Quorvane.INI (kein Schlüsselbund: "
               "keine D-Bus-Sitzung).";
        QTest::newRow("locked, and nothing in the INI")
            << "" << kPassword << Trouble(KeyringTrouble::UnlockRefused) << false << ""
            << "" << kPassword
            << "Kein Passwort geladen (Schlüsselbund gesperrt, Entsperren abgelehnt).";
        QTest::newRow("kept in the file by choice")
            << "" << kPassword << none << true << kPassword << kPassword << ""
            << "Das Passwort liegt verschleiert in der Datei Quorvane.INI (so eingestellt: "
               "PasswordInFile=1).";
    }
    void startUpFindsThePassword()
    {
        QFETCH(QString, iniPassword);
        QFETCH(QString, entry);
        QFETCH(Trouble, trouble);
        QFETCH(bool, inFile);
        QFETCH(QString, field);
        QFETCH(QString, iniAfter);
        QFETCH(QString, entryAfter);
        QFETCH(QString, tooltip);
        StoreFields(iniPassword);
        if (inFile)
            SaveAppSetting(QStringLiteral("PasswordInFile"), 1);

        Form1Run run(QString(), true,
            SessionKeyring(entry.isEmpty() ? Entries() : Entries {{m_key, entry}}, trouble));
        QLineEdit* password = run.Ui().PropTB(PasswordField);
        QCOMPARE(password->text(), field);
        QVERIFY2(password->toolTip().startsWith(tooltip), qPrintable(password->toolTip()));
        QCOMPARE(run.Ui().Btn(CheckButton)->isEnabled(), !field.isEmpty());
        // Scrambled in the file, or the empty value there once the keyring holds it.
        const QString raw = RawIniPassword();
        QCOMPARE(ScrambleText(raw, false), iniAfter);
        QVERIFY(iniAfter.isEmpty() ? raw.isEmpty() : !raw.contains(iniAfter));
        QCOMPARE(run.keyring.entries.value(m_key), entryAfter);
        // Loading says nothing in the status line, unless it brought no password for a reason.
        const QString status = run.Ui().StatusDisplay()->text();
        if (field.isEmpty())
            QVERIFY2(
                status.contains(QStringLiteral("Kein Passwort geladen: Schlüsselbund gesperrt")),
                qPrintable(status));
        else
            QVERIFY2(!status.contains(QStringLiteral("Passwort")), qPrintable(status));
    }

    void typedPasswordGoesToItsPlace_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::newRow("keyring") << Trouble();
        QTest::newRow("no keyring") << Trouble(KeyringTrouble::NoService);
    }
    void typedPasswordGoesToItsPlace()
    {
        QFETCH(Trouble, trouble);
        StoreFields(QString());
        Form1Run run(QString(), true, SessionKeyring({}, trouble));
        Form1& form = *run.form;
        Probe(form).PropTB(PasswordField)->setText(QStringLiteral("neu"));
        form.PropTB_Validate(PasswordField);
        run.WaitForKeyring();
        if (!trouble) {
            QCOMPARE(run.keyring.entries.value(m_key), QStringLiteral("neu"));
            QCOMPARE(RawIniPassword(), QString());
            QCOMPARE(Probe(form).StatusDisplay()->text(), QString());
            return;
        }
        QVERIFY(run.keyring.entries.isEmpty());
        QCOMPARE(ScrambleText(RawIniPassword(), false), QStringLiteral("neu"));
        QCOMPARE(Probe(form).StatusDisplay()->text(), kNotice);
        QVERIFY2(
            Probe(form).PropTB(PasswordField)->toolTip().contains(QStringLiteral("Quorvane.INI")),
            qPrintable(Probe(form).PropTB(PasswordField)->toolTip()));
        // Said once: the next store into the file leaves the status line alone.
        form.SetStatusText(QStringLiteral(" anderes"));
        Probe(form).PropTB(PasswordField)->setText(QStringLiteral("neuer"));
        form.PropTB_Validate(PasswordField);
        run.WaitForKeyring();
        QCOMPARE(ScrambleText(RawIniPassword(), false), QStringLiteral("neuer"));
        QCOMPARE(Probe(form).StatusDisplay()->text(), QStringLiteral(" anderes"));
    }

    // The window is there at once; the field fills when the keyring answers, and a check asked
    // for in between waits for the password.
    void checkStartedBeforeTheAnswerWaits()
    {
        StoreFields(QString());
        Form1Run run(
            QString(), true, SessionKeyring({{m_key, kPassword}}, std::nullopt, 400), false);
        Form1& form = *run.form;
        QVERIFY(form.isVisible());
        QVERIFY(Probe(form).Password().Loading());
        QCOMPARE(Probe(form).PropTB(PasswordField)->text(), QString());
        QVERIFY(Probe(form).Btn(CheckButton)->isEnabled());
        Probe(form).Btn(CheckButton)->click();
        QTest::qWait(100);
        QVERIFY(m_server->Requests().isEmpty());

        QTRY_COMPARE(Probe(form).PropTB(PasswordField)->text(), kPassword);
        QTRY_COMPARE(Probe(form).MyChart()->Rows().size(), 3);
        QCOMPARE(m_server->Requests().size(), 1);
    }

    void autostartRun_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("the keyring holds the password") << kPassword;
        QTest::newRow("no password anywhere") << "";
    }
    void autostartRun()
    {
        QFETCH(QString, entry);
        StoreFields(QString());
        Form1Run run(QStringLiteral("/AUTOSTART"), true,
            SessionKeyring(
                entry.isEmpty() ? Entries() : Entries {{m_key, entry}}, std::nullopt, 300),
            false);
        // The password is on its way: the run starts hidden, as with one in the INI.
        QVERIFY(run.state.AutostartRun());
        QVERIFY(!run.form->isVisible());
        run.probe.GoOnline(QStringLiteral("Mein Provider"));
        run.Ticks(1);
        QVERIFY(run.state.AutoQueryStarted());
        run.WaitForKeyring();
        if (entry.isEmpty()) {
            // As a start without credentials: the window shows, no check is made.
            QVERIFY(!run.state.AutostartRun());
            QVERIFY(run.form->isVisible());
            QVERIFY(!run.Ui().Btn(CheckButton)->isEnabled());
            QTest::qWait(100);
            QVERIFY(m_server->Requests().isEmpty());
            return;
        }
        QTRY_VERIFY(!run.state.AutostartRun()); // the check went through
        QCOMPARE(m_server->Requests().size(), 1);
        QCOMPARE(run.Ui().MyChart()->Rows().size(), 3);
        QVERIFY(!run.form->isVisible());
    }

    void domainAndLoginNameTheEntry()
    {
        StoreFields(QString());
        Form1Run run(QString(), true, SessionKeyring({{m_key, kPassword}}));
        Form1& form = *run.form;
        // Leaving an unchanged field writes nothing to the keyring.
        form.PropTB_Validate(LoginField);
        form.PropTB_Validate(DomainField);
        run.WaitForKeyring();
        QVERIFY2(!run.keyring.calls.join(' ').contains(QStringLiteral("write")),
            qPrintable(run.keyring.calls.join(' ')));

        // A changed login takes the password along; the old login's entry goes.
        Probe(form).PropTB(LoginField)->setText(QStringLiteral("kunde2"));
        form.PropTB_Validate(LoginField);
        run.WaitForKeyring();
        const QString key2 = QStringLiteral("kunde2@") + m_domain;
        QCOMPARE(run.keyring.entries, (Entries {{key2, kPassword}}));
        QVERIFY2(Probe(form)
                     .PropTB(PasswordField)
                     ->toolTip()
                     .contains(QStringLiteral("Quorvane: ") + key2),
            qPrintable(Probe(form).PropTB(PasswordField)->toolTip()));
        // Another domain keeps the first one's entry, which another setup may use.
        Probe(form).PropTB(DomainField)->setText(QStringLiteral("b.example.org"));
        form.PropTB_Validate(DomainField);
        run.WaitForKeyring();
        QCOMPARE(run.keyring.entries,
            (Entries {{key2, kPassword}, {QStringLiteral("kunde2@b.example.org"), kPassword}}));
        QCOMPARE(RawIniPassword(), QString());
    }

    // An empty field is a password not yet (or not) read, not one to delete.
    void emptyFieldRemovesNothingTheKeyringHolds()
    {
        StoreFields(QString());
        Form1Run run(
            QString(), true, SessionKeyring({{m_key, kPassword}}, std::nullopt, 300), false);
        Form1& form = *run.form;
        form.PropTB_Validate(PasswordField);
        form.PropTB_Validate(DomainField);
        run.WaitForKeyring();
        QCOMPARE(Probe(form).PropTB(PasswordField)->text(), kPassword);
        QCOMPARE(run.keyring.entries.value(m_key), kPassword);

        // A keyring that did not answer at start-up, and answers later.
        Form1Run late(
            QString(), true, SessionKeyring({{m_key, kPassword}}, KeyringTrouble::Timeout));
        QCOMPARE(late.Ui().PropTB(PasswordField)->text(), QString());
        late.keyring.trouble.reset();
        late.form->PropTB_Validate(PasswordField);
        late.WaitForKeyring();
        QCOMPARE(late.keyring.entries.value(m_key), kPassword);
        QVERIFY(!late.keyring.calls.join(' ').contains(QStringLiteral("remove")));

        // Emptied by the user: gone from both places.
        Probe(form).PropTB(PasswordField)->clear();
        form.PropTB_Validate(PasswordField);
        run.WaitForKeyring();
        QVERIFY(run.keyring.entries.isEmpty());
        QCOMPARE(RawIniPassword(), QString());
    }

    // "&Ende" right after typing: the program ends once the password is kept.
    void endKeepsThePasswordJustTyped()
    {
        StoreFields(QString());
        Form1Run run(QString(), true, SessionKeyring({}, std::nullopt, 300));
        Form1& form = *run.form;
        Probe(form).PropTB(PasswordField)->setText(QStringLiteral("neu"));
        form.PropTB_Validate(PasswordField);
        form.Btn_Click(EndButton);
        QVERIFY(form.IsUnloaded());
        QCOMPARE(run.keyring.entries.value(m_key), QStringLiteral("neu"));
        QCOMPARE(RawIniPassword(), QString());
    }
};

QUORVANE_TEST_MAIN(TestWindowPassword, QApplication)
#include "test_window_password.moc"
