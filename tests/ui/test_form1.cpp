/*
 * Qt Test cases for the main window's start-up, stored options and field handling. Each case
 * drives a form through Form1Run, which gives it scripted prompts and a fake connection probe.
 * Results are read back through Probe accessors, the program state and the stored settings or INI
 * file. Before each case, init resets what was stored, so a case first writes the settings it
 * needs and then starts a run. Data-driven cases pair a _data function that fills named columns
 * with a body that fetches them by name.
 */
#include "core/program/app_path.h"
#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_store.h"
#include "core/window/program_state.h"
#include "platform/autostart.h"
#include "support/autostart_place.h"
#include "support/fake_connection_probe.h"
#include "support/form1_probe.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/widgets/clickable_image.h"
#include "ui/window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// The static helpers wrap the settings store so cases can stand in for earlier starts. The private
// slots are Qt Test cases, and init runs before each one.
class TestForm1 : public QObject
{
    Q_OBJECT

    using Run = Form1Run;

    // Only input dialogs are counted among everything the scripted prompts showed. Message boxes
    // such as the proxy retry question therefore do not count as a second proxy dialog.
    static int InputCount(const ScriptedPrompts& prompts)
    {
        return int(std::count_if(prompts.shown.cbegin(), prompts.shown.cend(),
            [](const ScriptedPrompts::Shown& s) { return s.isInput; }));
    }
    static QString IniPath() { return Form1Run::IniPath(); }
    static QString Stored(const QString& key)
    {
        return GetAppSetting(key, QStringLiteral("<none>"));
    }
    // A proxy confirmed in the dialog at an earlier start.
    static void StoreProxy(const QString& host, const QString& port)
    {
        SaveAppSetting(QStringLiteral("ProxyName"), host);
        SaveAppSetting(QStringLiteral("ProxyPort"), port);
    }
    static void StoreFields(const QString& domain, const QString& login, const QString& password)
    {
        // The limit is fixed at 1000 because the cases using this helper only depend on domain,
        // login and password.
        Form1Run::StoreFields(domain, QStringLiteral("1000"), login, password);
    }

private Q_SLOTS:
    // Qt Test calls init before every case, so this reset comes before each run below.
    void init() { Form1Run::ForgetEverything(); }

    void firstStart()
    {
        // With nothing stored, start-up must leave all four fields empty and both the check button
        // and the proxy box disabled.
        Run run;
        QVERIFY(run.loaded);
        Form1& form = *run.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvane"));
        for (const FieldIndex i : {DomainField, LimitField, LoginField, PasswordField})
            QVERIFY(Probe(form).PropTB(i)->text().isEmpty());
        QVERIFY(!Probe(form).Btn(CheckButton)->isEnabled());
        QVERIFY(!Probe(form).ProxyChk()->isEnabled());
        QCOMPARE(Probe(form).ProxyChk()->checkState(), Qt::Unchecked);
        QCOMPARE(Probe(form).UsingLANChk()->checkState(), Qt::Unchecked);
        // The LAN option is the one value start-up writes, taking the unticked box's "0".
        QCOMPARE(Stored(QStringLiteral("LAN")), QStringLiteral("0"));
        // Nothing else is written at start-up.
        QCOMPARE(Stored(QStringLiteral("UseProxy")), QStringLiteral("<none>"));
        QCOMPARE(Stored(QStringLiteral("3D")), QStringLiteral("<none>"));
        QVERIFY(form.isVisible());
        // Without data the chart stays hidden and Label1 shows in its place.
        QVERIFY(!Probe(form).MyChart()->isVisible());
        QVERIFY(Probe(form).Label1()->isVisible());
        QVERIFY(run.state.LoadComplete());
        QVERIFY(!run.state.AutostartRun());
        // Even with no proxy stored, the state carries the example proxy MeinProxy on port 8080.
        // The proxy rows below treat that example as not yet confirmed.
        QCOMPARE(run.state.ProxyHost(), QStringLiteral("MeinProxy"));
        QCOMPARE(run.state.ProxyPortNumber(), 8080);
        QVERIFY(run.prompts.Messages().isEmpty());
        QVERIFY(InputCount(run.prompts) == 0);
        QCOMPARE(run.state.IniFile(), IniPath());
        // Focus is checked only once the window is really active. The domain field must be the
        // control that receives it.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), Probe(form).PropTB(DomainField));
    }

    // Rows seed the LAN and UseProxy options and whether a proxy was confirmed, then name the
    // expected state of the proxy box. Across the rows, the box is enabled just where LAN is "1",
    // and ticked only where LAN is "1", UseProxy is "1" and a proxy was confirmed. Row two shows a
    // stored UseProxy of "1" ignored while LAN is off.
    void storedOptions_data()
    {
        QTest::addColumn<QString>("lan");
        QTest::addColumn<QString>("useProxy");
        QTest::addColumn<bool>("proxyConfirmed");
        QTest::addColumn<bool>("proxyEnabled");
        QTest::addColumn<bool>("proxyTicked");
        QTest::newRow("LAN 1, proxy 1") << "1"
                                        << "1" << true << true << true;
        QTest::newRow("LAN 0, proxy 1") << "0"
                                        << "1" << true << false << false;
        QTest::newRow("LAN 1, proxy 0") << "1"
                                        << "0" << true << true << false;
        // Stored as on by a dialog that was cancelled: no proxy is used, so the box is off.
        QTest::newRow("LAN 1, proxy 1, never confirmed") << "1"
                                                         << "1" << false << true << false;
    }
    void storedOptions()
    {
        QFETCH(QString, lan);
        QFETCH(QString, useProxy);
        QFETCH(bool, proxyConfirmed);
        QFETCH(bool, proxyEnabled);
        QFETCH(bool, proxyTicked);
        SaveAppSetting(QStringLiteral("LAN"), lan);
        SaveAppSetting(QStringLiteral("UseProxy"), useProxy);
        // Without this the store holds no proxy name or port, like a proxy dialog that was never
        // confirmed.
        if (proxyConfirmed)
            StoreProxy(QStringLiteral("cache.lan"), QStringLiteral("3128"));
        Run run;
        QCOMPARE(run.Ui().UsingLANChk()->isChecked(), lan == QLatin1String("1"));
        QCOMPARE(run.Ui().ProxyChk()->isEnabled(), proxyEnabled);
        QCOMPARE(run.Ui().ProxyChk()->isChecked(), proxyTicked);
        // The request built from the fields carries a proxy exactly when the box is ticked, so the
        // box never shows a proxy that a check would not use.
        QCOMPARE(run.form->RequestFromFields().proxy.has_value(), proxyTicked);
        // Start-up clears the box but does not rewrite the stored option, nor asks for a proxy.
        QCOMPARE(Stored(QStringLiteral("UseProxy")), useProxy);
        QCOMPARE(Stored(QStringLiteral("LAN")), lan);
        QVERIFY(InputCount(run.prompts) == 0);
    }

    // What the proxy box shows after the dialog is what a check then uses.
    void proxyBoxShowsWhatIsUsed_data()
    {
        // Each row lists the texts typed into successive input dialogs, and an empty list stands
        // for cancelling. At a first start, typing the shown example MeinProxy:8080 leaves the box
        // unticked just like cancelling, and an entry without a port is refused. Only a new entry,
        // or a proxy confirmed at an earlier start, ticks it. The host column is what the state
        // holds afterwards.
        QTest::addColumn<bool>("confirmedBefore");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("host");
        QTest::newRow("first time, cancelled") << false << QStringList {} << false << "MeinProxy";
        QTest::newRow("first time, the example taken as it is")
            << false << QStringList {"MeinProxy:8080"} << false << "MeinProxy";
        QTest::newRow("first time, invalid, not tried again")
            << false << QStringList {"ohne-port"} << false << "MeinProxy";
        QTest::newRow("first time, a proxy entered")
            << false << QStringList {"cache.lan:3128"} << true << "cache.lan";
        QTest::newRow("confirmed before, cancelled")
            << true << QStringList {} << true << "cache.lan";
        QTest::newRow("confirmed before, another entered")
            << true << QStringList {"proxy.lan:8080"} << true << "proxy.lan";
    }
    void proxyBoxShowsWhatIsUsed()
    {
        QFETCH(bool, confirmedBefore);
        QFETCH(QStringList, entries);
        QFETCH(bool, ticked);
        QFETCH(QString, host);
        if (confirmedBefore)
            StoreProxy(QStringLiteral("cache.lan"), QStringLiteral("3128"));
        Run run;
        Form1& form = *run.form;
        // LAN has to be ticked first, because the proxy box is disabled while LAN is off.
        Probe(form).UsingLANChk()->setChecked(true);
        run.prompts.inputs = entries;
        // With the retry question answered No, the invalid row gets no second input dialog, which
        // keeps the count below at one for every row.
        run.prompts.answers = {Prompts::Answer::No}; // to the retry question, if asked
        Probe(form).ProxyChk()->setChecked(true);
        QCOMPARE(InputCount(run.prompts), 1);
        QCOMPARE(Probe(form).ProxyChk()->isChecked(), ticked);
        // UseProxy is rewritten to match the box. Cancelling at a first start therefore stores "0"
        // even though the user ticked the box.
        QCOMPARE(Stored(QStringLiteral("UseProxy")), QString::number(ticked ? 1 : 0));
        QCOMPARE(run.state.ProxyHost(), host);
        const std::optional<ProxyEntry> used = form.RequestFromFields().proxy;
        QCOMPARE(used.has_value(), ticked);
        if (used)
            QCOMPARE(used->host, host);
        QVERIFY(Probe(form).ProxyChk()->isEnabled());
    }

    void storedChartTypeAndProxy()
    {
        SaveAppSetting(QStringLiteral("3D"), 1);
        SaveAppSetting(QStringLiteral("AutoUnload"), 1);
        SaveAppSetting(QStringLiteral("ProxyName"), QStringLiteral("cache.local"));
        // A port stored with a fraction is read as a number and rounded, so 3128.6 becomes 3129,
        // as checked below.
        SaveAppSetting(QStringLiteral("ProxyPort"), QStringLiteral("3128.6"));
        Run run;
        QVERIFY(run.Ui().Do3DChartChk()->isChecked());
        QCOMPARE(run.Ui().MyChart()->ChartType(), TrafficChart::kType3D);
        QVERIFY(run.Ui().AutoUnloadChk()->isChecked());
        // Reading the stored chart type at start-up leaves it as "1".
        QCOMPARE(Stored(QStringLiteral("3D")), QStringLiteral("1"));
        QCOMPARE(run.state.ProxyHost(), QStringLiteral("cache.local"));
        QCOMPARE(run.state.ProxyPortNumber(), 3129);

        // Unticking switches the chart to 2D at once and writes "0" in the same step.
        run.Ui().Do3DChartChk()->setChecked(false);
        QCOMPARE(run.Ui().MyChart()->ChartType(), TrafficChart::kType2D);
        QCOMPARE(Stored(QStringLiteral("3D")), QStringLiteral("0"));
    }

    // The switch is matched after trimming blanks and ignoring letter case, but only when it is
    // the whole command line. An autostart run also needs a stored password that is not empty, and
    // a single blank is enough.
    void autostartDecision_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("autostart");
        QTest::newRow("switch") << "/AUTOSTART"
                                << "geheim" << true;
        QTest::newRow("small letters, blanks around") << "  /autostart  "
                                                      << "geheim" << true;
        QTest::newRow("blank password counts") << "/AUTOSTART"
                                               << " " << true;
        QTest::newRow("empty password") << "/AUTOSTART"
                                        << "" << false;
        QTest::newRow("further word") << "/AUTOSTART jetzt"
                                      << "geheim" << false;
        QTest::newRow("no switch") << ""
                                   << "geheim" << false;
        QTest::newRow("other switch") << "/START"
                                      << "geheim" << false;
    }
    void autostartDecision()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, password);
        QFETCH(bool, autostart);
        StoreFields(QStringLiteral("example.org"), QStringLiteral("web1"), password);
        Run run(commandLine);
        QCOMPARE(run.state.AutostartRun(), autostart);
        // An autostart run starts with the window hidden; otherwise the window is shown.
        QCOMPARE(run.form->isVisible(), !autostart);
        // Domain and login are stored in every row, so the check button depends only on the
        // password being non-empty, whatever the command line says.
        QCOMPARE(run.Ui().Btn(CheckButton)->isEnabled(), !password.isEmpty());
    }

    // The form is built by hand instead of through Form1Run, so that Form_Load's return value can
    // be checked directly.
    void outdatedInternetComponentsEndTheProgram()
    {
        ProgramState state;
        ScriptedPrompts prompts;
        FakeConnectionProbe probe;
        // With the probe reporting level 0, Form_Load refuses to continue.
        probe.SetLevel(0);
        FakeKeyring keyring = NoKeyring();
        Form1 form(state, prompts, probe, keyring);
        QVERIFY(!form.Form_Load(QString()));
        // Exactly one critical message is shown, and its text is compared in full, including the
        // two carriage returns.
        QCOMPARE(prompts.Messages().size(), 1);
        QCOMPARE(prompts.Messages()[0].text,
            QStringLiteral(
                "Ihr System ist nicht aktuell genug:\r\rSie müssen zumindest den Internet "
                "Explorer V4.0 installiert haben!"));
        QCOMPARE(prompts.Messages()[0].icon, Prompts::Icon::Critical);
        QVERIFY(!form.isVisible());
        QVERIFY(!state.LoadComplete());
        // A failed load writes nothing: the LAN option stays unset and no INI file appears, unlike
        // a normal start, which stores LAN as "0".
        QCOMPARE(Stored(QStringLiteral("LAN")), QStringLiteral("<none>"));
        QVERIFY(!QFile::exists(IniPath()));
    }

    void leavingAFieldStoresItScrambled()
    {
        {
            Run run;
            Form1& form = *run.form;
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            // Focus is placed before typing, so that moving it away later counts as leaving the
            // field.
            Probe(form).PropTB(PasswordField)->setFocus();
            Probe(form).PropTB(PasswordField)->insert(QStringLiteral("päß"));
            Probe(form)
                .PropTB(DomainField)
                ->setFocus(); // focus moves to another control of the window
            // Without a keyring the password goes into the file as soon as that is known.
            const auto storedPassword = [] {
                return ReadIniValue(QStringLiteral("common"), QStringLiteral("3"),
                    QStringLiteral("<none>"), IniPath());
            };
            // QTRY_VERIFY polls until the value appears rather than expecting it right after the
            // focus change.
            QTRY_VERIFY(storedPassword() != QLatin1String("<none>"));
            const QString stored = storedPassword();
            // Three characters become 24 upper-case hex digits, four times the six digits that an
            // empty field stores on its own below. Only the length, the alphabet and the round
            // trip through ScrambleText with false are fixed here.
            QCOMPARE(stored.size(), 4 * 6);
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(stored).hasMatch());
            QCOMPARE(ScrambleText(stored, false), QStringLiteral("päß"));

            // Leaving the empty domain field stores the key group alone and keeps "Prüfen" off.
            Probe(form).PropTB(LoginField)->setFocus();
            // Key "0" holds the domain; even when empty, it gets its six-digit key group.
            QCOMPARE(
                ReadIniValue(QStringLiteral("common"), QStringLiteral("0"), QString(), IniPath())
                    .size(),
                6);
            QVERIFY(!Probe(form).Btn(CheckButton)->isEnabled());

            // Leaving a field unchanged validates it again: a fresh key each time.
            Probe(form).PropTB(PasswordField)->setFocus();
            Probe(form).PropTB(LimitField)->setFocus();
            // The text is unchanged, yet the stored digits differ because validation draws a new
            // key. Decoding the value then shows the content is still the same.
            QTRY_VERIFY(storedPassword() != stored);
            const QString again = storedPassword();
            QCOMPARE(ScrambleText(again, false), QStringLiteral("päß"));
        }
        // A second run, created after the first was destroyed, reads the scrambled password back
        // and shows it decoded in the field.
        Run next;
        QCOMPARE(next.Ui().PropTB(PasswordField)->text(), QStringLiteral("päß"));
    }

    void longStatusCanBeReadWhole()
    {
        Run run;
        const QString note = QStringLiteral("Einstellungen aus /opt/ein/recht/langer/Ordner/"
                                            "Quorvane.INI nicht verwendet: auch andere Benutzer "
                                            "dürfen sie ändern.");
        // The status text is passed with a leading blank, as other status texts are written, and
        // the tooltip carries the note without that blank.
        run.form->SetStatusText(QLatin1Char(' ') + note);
        // Wider than the window: the line cuts it, its tooltip holds the whole.
        QCOMPARE(run.Ui().StatusDisplay()->toolTip(), note);
    }

    void fieldThatCannotBeStoredSaysSo()
    {
        Run run;
        // The INI file's folder has turned into something no file can be created in.
        QTemporaryDir dir;
        // Creating a plain file named datei makes the INI path below run through a file where a
        // folder should be, so storing there must fail.
        QVERIFY(QFile(dir.filePath(QStringLiteral("datei"))).open(QIODevice::WriteOnly));
        run.state.UseIniFiles(
            dir.filePath(QStringLiteral("datei/Quorvane.INI")), run.state.SharedIniFile());
        run.Ui().PropTB(DomainField)->setText(QStringLiteral("example.org"));
        // Validation is called directly instead of through a focus change, and its failure shows
        // in the status line.
        run.form->PropTB_Validate(DomainField);
        QCOMPARE(run.Ui().StatusDisplay()->text(),
            QStringLiteral(" Einstellung konnte nicht gespeichert werden"));

        // Pointing back to the real INI file and validating again stores the same field text. A
        // failed store therefore left the field's content in place.
        run.state.UseIniFiles(IniPath(), run.state.SharedIniFile());
        run.form->PropTB_Validate(DomainField);
        QCOMPARE(ReadIniValue(QStringLiteral("common"), QStringLiteral("0"), QString(), IniPath())
                     .isEmpty(),
            false);
    }

    // A whole address is stored as typed; one that would carry credentials of its own, a
    // fragment or another scheme is refused with a message and leaves the INI as it was.
    void domainFieldTakesAWholeAddress()
    {
        Run run;
        QVERIFY(run.Ui().PropTB(DomainField)->toolTip().contains(QStringLiteral("https://")));
        const QString address
            = QStringLiteral("https://www.example.org/awstats/awstats.pl?config=www.example.org");
        run.Ui().PropTB(DomainField)->setText(address);
        run.form->PropTB_Validate(DomainField);
        // The whole address, path and query included, is stored scrambled and decodes to exactly
        // what was typed.
        QCOMPARE(ScrambleText(ReadIniValue(QStringLiteral("common"), QStringLiteral("0"), QString(),
                                  IniPath()),
                     false),
            address);
        QVERIFY(run.prompts.Messages().isEmpty());

        // There are three refused forms: a login and password before the host, a fragment after #,
        // and the ftp scheme instead of https.
        for (const QString& refused : {QStringLiteral("https://kunde:pw@www.example.org/stats/"),
                 QStringLiteral("https://www.example.org/stats/#mai"),
                 QStringLiteral("ftp://www.example.org/stats/")}) {
            run.Ui().PropTB(DomainField)->setText(refused);
            run.form->PropTB_Validate(DomainField);
            QCOMPARE(run.prompts.Messages().size(), 1);
            QCOMPARE(run.prompts.Messages()[0].icon, Prompts::Icon::Critical);
            QVERIFY(run.prompts.Messages()[0].text.startsWith(QStringLiteral("Die Adresse ")));
            // Clearing the recorded prompts lets each refused entry be counted as exactly one
            // message.
            run.prompts.shown.clear();
            // The stored value still decodes to the accepted address, so a refusal writes nothing.
            QCOMPARE(ScrambleText(ReadIniValue(QStringLiteral("common"), QStringLiteral("0"),
                                      QString(), IniPath()),
                         false),
                address);
        }
    }

    void credentialsEnableTheCheckButtonWhenTheThirdIsLeft()
    {
        Run run;
        Form1& form = *run.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Leaving the fields in this mixed order shows that the button waits for all three, not
        // for whichever comes last in the form.
        const QList<FieldIndex> order = {PasswordField, DomainField, LoginField};
        for (const FieldIndex index : order) {
            QVERIFY(!Probe(form).Btn(CheckButton)->isEnabled());
            Probe(form).PropTB(index)->setFocus();
            Probe(form).PropTB(index)->setText(QStringLiteral("x"));
            // Moving focus to the LAN box is what makes the field count as left.
            Probe(form).UsingLANChk()->setFocus();
        }
        QVERIFY(Probe(form).Btn(CheckButton)->isEnabled());
    }

    void losingActivationDoesNotValidate()
    {
        Run run;
        Form1& form = *run.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Probe(form).PropTB(DomainField)->setFocus();
        Probe(form).PropTB(DomainField)->setText(QStringLiteral("example.org"));
        // Activating a separate top-level window takes focus from the domain field without moving
        // it to another control of the form.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The domain key stays unwritten, so losing activation does not validate the field.
        QCOMPARE(ReadIniValue(QStringLiteral("common"), QStringLiteral("0"),
                     QStringLiteral("<none>"), IniPath()),
            QStringLiteral("<none>"));
    }

    void lanAndProxyBoxes()
    {
        // A confirmed proxy is stored so that ticking the proxy box can keep it even though the
        // dialog is cancelled.
        StoreProxy(QStringLiteral("cache.lan"), QStringLiteral("3128"));
        Run run;
        Form1& form = *run.form;
        Probe(form).UsingLANChk()->setChecked(true);
        // Ticking LAN writes "1" at once and enables the proxy box without opening the proxy
        // dialog.
        QCOMPARE(Stored(QStringLiteral("LAN")), QStringLiteral("1"));
        QVERIFY(Probe(form).ProxyChk()->isEnabled());
        QVERIFY(InputCount(run.prompts) == 0);

        Probe(form).ProxyChk()->setChecked(true); // the dialog is cancelled; the stored proxy stays
        QCOMPARE(InputCount(run.prompts), 1);
        QVERIFY(Probe(form).ProxyChk()->isChecked());
        QCOMPARE(Stored(QStringLiteral("UseProxy")), QStringLiteral("1"));

        // Unticking LAN also unticks and disables the proxy box and stores both options as "0",
        // still with only the one earlier dialog.
        Probe(form).UsingLANChk()->setChecked(false);
        QVERIFY(!Probe(form).ProxyChk()->isChecked());
        QVERIFY(!Probe(form).ProxyChk()->isEnabled());
        QCOMPARE(Stored(QStringLiteral("LAN")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("UseProxy")), QStringLiteral("0"));
        QCOMPARE(InputCount(run.prompts), 1);
    }

    void autostartBoxFollowsTheEntry()
    {
        QUORVANE_REQUIRE_AUTOSTART_PLACE();
        // The entry is a desktop file in the autostart folder under the generic config location.
        const QString entry
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart/Quorvane.desktop");
        {
            Run run;
            QVERIFY(!run.Ui().AutoStartChk()->isChecked());
            QVERIFY(!QFile::exists(entry));
            run.Ui().AutoStartChk()->setChecked(true);
            QVERIFY(AutostartExists(kProductName, false, false));
            // The entry carries the /AUTOSTART switch, so starts from it become autostart runs.
            QVERIFY(FileBytes(entry).contains("/AUTOSTART"));
        }
        // The next start ticks the box from the entry and leaves the entry as it is.
        const QByteArray written = FileBytes(entry);
        QFile entryFile(entry);
        QVERIFY(entryFile.open(QIODevice::ReadWrite));
        // The modification time is moved to a fixed past day, so any rewrite at the next start
        // would show as a changed date.
        QVERIFY(entryFile.setFileTime(
            QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
        entryFile.close();
        {
            Run run;
            QVERIFY(run.Ui().AutoStartChk()->isChecked());
            // Content and date both unchanged show that the second start only read the entry.
            QCOMPARE(FileBytes(entry), written);
            QCOMPARE(QFileInfo(entry).lastModified().date(), QDate(2020, 1, 1));
            // Unticking deletes the entry file.
            run.Ui().AutoStartChk()->setChecked(false);
            QVERIFY(!QFile::exists(entry));
        }
    }

    void hideButtonKeepsTheAutostartRun()
    {
        StoreFields(QStringLiteral("example.org"), QStringLiteral("web1"), QStringLiteral("pw"));
        Run run(QStringLiteral("/AUTOSTART"));
        // An autostart run starts hidden, so the window is shown first to give the hide button
        // something to do.
        run.form->ShowWindow();
        run.Ui().Btn(HideButton)->click();
        QVERIFY(!run.form->isVisible());
        // Hiding the window, unlike a tray press in the lifecycle cases, keeps the run an
        // autostart run.
        QVERIFY(run.state.AutostartRun());
    }

    void noDataLabelStaysCentred_data()
    {
        QTest::addColumn<QSize>("size");
        // An invalid QSize means the window keeps its designed size.
        QTest::newRow("design") << QSize();
        QTest::newRow("larger") << QSize(800, 600);
    }
    void noDataLabelStaysCentred()
    {
        QFETCH(QSize, size);
        Run run;
        Form1& form = *run.form;
        if (size.isValid())
            form.resize(size);
        // Pending events are processed so that the resize reaches the layout before geometries are
        // read.
        QCoreApplication::processEvents();
        const QRect label = Probe(form).Label1()->geometry();
        const QRect layer = Probe(form).Layer()->rect();
        // One pixel of tolerance allows for halving odd widths and heights.
        QVERIFY(qAbs(label.center().x() - layer.center().x()) <= 1);
        QVERIFY(qAbs(label.center().y() - layer.center().y()) <= 1);
    }

    void bannerByProgramFileAge_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("maker");
        // At 60 calendar days the second image is shown, and from 61 on the first. A file time in
        // the future is treated like a new file.
        QTest::newRow("60 day boundaries") << 60 << false;
        QTest::newRow("61 day boundaries") << 61 << true;
        QTest::newRow("future") << -3 << false;
    }
    void bannerByProgramFileAge()
    {
        QFETCH(int, days);
        QFETCH(bool, maker);
        Run run;
        Form1& form = *run.form;
        Probe(form).Image1()->show();
        Probe(form).Image2()->show();
        const QRect makerRect = Probe(form).Image1()->geometry();
        // Late in the evening versus early in the morning: calendar days count, not 24 h.
        const QDateTime now(QDate(2026, 12, 12), QTime(0, 30));
        // The file time is 23:50 on the day the given number of days back, while now is 00:30. So
        // 61 days back is only 60 days and 40 minutes of elapsed time, yet it counts as 61.
        const QDateTime fileTime(now.date().addDays(-days), QTime(23, 50));
        // Both times are passed in, so the result depends neither on the clock nor on the real
        // program file.
        form.ChooseBanner(fileTime, now);
        QCOMPARE(Probe(form).Image1()->isVisibleTo(&form), maker);
        QCOMPARE(Probe(form).Image2()->isVisibleTo(&form), !maker);
        // When the second image is chosen, it takes over the first image's place.
        if (!maker)
            QCOMPARE(Probe(form).Image2()->geometry(), makerRect);
    }
};

QUORVANE_TEST_MAIN_FROM_AUTOSTART_PLACE(TestForm1, QApplication)
#include "test_form1.moc"
