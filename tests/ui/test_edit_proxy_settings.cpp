/*
 * Tests the parsing of typed proxy entries and the proxy dialog flow, which is driven through
 * ScriptedPrompts. ScriptedPrompts replays queued inputs and yes/no answers and records each box
 * in shown. Before each test, init stores a host and port that differ from the ones FreshState
 * puts in the program state. That lets a test tell whether an entry reached the state, the store,
 * both, or neither. Each flow opens an input box that offers the state's host:port. A valid entry
 * updates both the state and the store. An invalid one raises a warning, and Yes asks again with
 * the same default.
 */
#include "core/settings/proxy_entry.h"
#include "core/settings/settings_store.h"
#include "core/window/program_state.h"
#include "support/isolated_home.h"
#include "support/scripted_prompts.h"
#include "ui/dialogs/edit_proxy_settings.h"

namespace {

const QString kTitle = QString::fromUtf8("Quorvane: Proxy-Einstellungen");
const QString kPrompt = QString::fromUtf8(
    "Hier können Sie die Proxy-Einstellungen vornehmen. Geben Sie den Namen (oder die IP) des "
    "Proxys sowie den zu verwendenden Port durch einen Doppelpunkt getrennt ein. (Beispiel: "
    "MeinProxy:8080 oder 192.168.0.1:1180).");
const QString kQuestion
    = QString::fromUtf8("Ihre Eingabe war leider fehlerhaft. Möchten Sie es nochmal versuchen?");

// "MeinProxy:8080" as a default therefore comes from the state, never from the stored
// "unverändert":1.
ProgramState FreshState()
{
    ProgramState state;
    state.SetProxy("MeinProxy", 8080);
    return state;
}

} // namespace

class ProxySettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void entry_data();
    void entry();
    void validEntryIsTakenAndStored();
    void invalidEntryAsksAndRetriesWithStoredValues();
    void declinedRetryChangesNothing();
    void cancelOrBlanksAskNothing_data();
    void cancelOrBlanksAskNothing();
};

void ProxySettingsTest::init()
{
    SaveAppSetting("ProxyName", QString("unverändert"));
    SaveAppSetting("ProxyPort", 1);
}

// Rows marked invalid carry an empty host and port 0, which are never compared. The boundary rows
// show the accepted ports: 1 and 32768 fail, while 2 and 32767 pass. Only the outer blanks go, so
// "proxy.lan : 3128" keeps the host "proxy.lan ". The port is read from the text after the first
// colon. Its leading number counts, so "8080.9" gives 8080 and "p:8080:abc" gives 8080, but
// "p:x:8080" fails.
void ProxySettingsTest::entry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("host and port") << "proxy.lan:3128" << true << "proxy.lan" << 3128;
    QTest::newRow("outer blanks") << "  proxy.lan:3128  " << true << "proxy.lan" << 3128;
    QTest::newRow("blanks around the colon") << "proxy.lan : 3128" << true << "proxy.lan " << 3128;
    QTest::newRow("port 1") << "p:1" << false << "" << 0;
    QTest::newRow("port 2") << "p:2" << true << "p" << 2;
    QTest::newRow("port 32767") << "p:32767" << true << "p" << 32767;
    QTest::newRow("port 32768") << "p:32768" << false << "" << 0;
    QTest::newRow("negative port") << "p:-8080" << false << "" << 0;
    QTest::newRow("fraction cut") << "p:8080.9" << true << "p" << 8080;
    QTest::newRow("empty host") << ":8080" << true << "" << 8080;
    QTest::newRow("no colon") << "proxy.lan" << false << "" << 0;
    QTest::newRow("colon at the end") << "proxy.lan:" << false << "" << 0;
    QTest::newRow("letter before the port") << "p:x:8080" << false << "" << 0;
    QTest::newRow("rest after the port ignored") << "p:8080:abc" << true << "p" << 8080;
    QTest::newRow("huge number") << "p:1e300" << false << "" << 0;
    QTest::newRow("ipv4") << "192.168.0.1:1180" << true << "192.168.0.1" << 1180;
}

void ProxySettingsTest::entry()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);

    // Trims first and then parses, so the outer-blanks row covers TrimBlanks together with
    // ParseProxyEntry.
    const std::optional<ProxyEntry> parsed = ParseProxyEntry(TrimBlanks(typed));
    QCOMPARE(bool(parsed), valid);
    if (valid)
        QCOMPARE(*parsed, (ProxyEntry {host, port}));
}

void ProxySettingsTest::validEntryIsTakenAndStored()
{
    ProgramState state = FreshState();
    ScriptedPrompts prompts;
    prompts.inputs = {" proxy.lan:3128 "};
    EditProxySettings(state, prompts);

    // A valid first entry needs exactly one box, the input box.
    QCOMPARE(prompts.shown.size(), 1);
    QVERIFY(prompts.shown[0].isInput);
    QCOMPARE(prompts.shown[0].title, kTitle);
    QCOMPARE(prompts.shown[0].text, kPrompt);
    QCOMPARE(prompts.shown[0].defaultText, QString("MeinProxy:8080"));
    QCOMPARE(state.ProxyHost(), QString("proxy.lan"));
    QCOMPARE(state.ProxyPortNumber(), 3128);
    QCOMPARE(GetAppSetting("ProxyName", QString()), QString("proxy.lan"));
    // The port is stored and read back as text.
    QCOMPARE(GetAppSetting("ProxyPort", QString()), QString("3128"));

    // The next call offers what was stored.
    ScriptedPrompts again;
    // Nothing is queued here; only the default that the new box offers is checked.
    EditProxySettings(state, again);
    QCOMPARE(again.shown[0].defaultText, QString("proxy.lan:3128"));
}

// Trace: "kaputt" fails and a warning follows, Yes leads to a second input. "p:1" fails and a
// warning follows, Yes leads to a third input, and "neu:9000" is taken. That is five boxes, with
// inputs at 0, 2 and 4 and warnings at 1 and 3.
void ProxySettingsTest::invalidEntryAsksAndRetriesWithStoredValues()
{
    ProgramState state = FreshState();
    ScriptedPrompts prompts;
    prompts.inputs = {"kaputt", "p:1", "neu:9000"};
    prompts.answers = {Prompts::Answer::Yes, Prompts::Answer::Yes};
    EditProxySettings(state, prompts);

    QCOMPARE(prompts.shown.size(), 5);
    for (int i : {0, 2, 4}) {
        QVERIFY(prompts.shown[i].isInput);
        // The rejected text is never offered again; each retry starts from the state's host:port.
        QCOMPARE(prompts.shown[i].defaultText, QString("MeinProxy:8080"));
    }
    for (int i : {1, 3}) {
        QCOMPARE(prompts.shown[i].text, kQuestion);
        QCOMPARE(prompts.shown[i].icon, Prompts::Icon::Warning);
        QCOMPARE(prompts.shown[i].buttons, Prompts::Buttons::YesNoDefaultYes);
    }
    QCOMPARE(state.ProxyHost(), QString("neu"));
    QCOMPARE(state.ProxyPortNumber(), 9000);
    QCOMPARE(GetAppSetting("ProxyPort", QString()), QString("9000"));
}

void ProxySettingsTest::declinedRetryChangesNothing()
{
    ProgramState state = FreshState();
    ScriptedPrompts prompts;
    prompts.inputs = {"p:32768"};
    prompts.answers = {Prompts::Answer::No};
    EditProxySettings(state, prompts);

    QCOMPARE(prompts.shown.size(), 2);
    QCOMPARE(state.ProxyHost(), QString("MeinProxy"));
    QCOMPARE(state.ProxyPortNumber(), 8080);
    // Still init's values, so nothing was written to the store.
    QCOMPARE(GetAppSetting("ProxyName", QString()), QString("unverändert"));
    QCOMPARE(GetAppSetting("ProxyPort", QString()), QString("1"));
}

void ProxySettingsTest::cancelOrBlanksAskNothing_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QList<Prompts::Answer>>("answers");
    QTest::addColumn<int>("boxes");

    // Cancelling ends the flow after the single input box. Blanks alone do the same, with no
    // warning. An invalid entry, then Yes, then a cancel gives input, warning and input, which is
    // three boxes.
    QTest::newRow("cancel") << QStringList {} << QList<Prompts::Answer> {} << 1;
    QTest::newRow("blanks only") << QStringList {"   "} << QList<Prompts::Answer> {} << 1;
    QTest::newRow("invalid, retry, cancel")
        << QStringList {"ohne-port"} << QList<Prompts::Answer> {Prompts::Answer::Yes} << 3;
}

void ProxySettingsTest::cancelOrBlanksAskNothing()
{
    QFETCH(QStringList, inputs);
    QFETCH(QList<Prompts::Answer>, answers);
    QFETCH(int, boxes);

    ProgramState state = FreshState();
    ScriptedPrompts prompts;
    prompts.inputs = inputs;
    prompts.answers = answers;
    EditProxySettings(state, prompts);

    QCOMPARE(prompts.shown.size(), boxes);
    QCOMPARE(state.ProxyHost(), QString("MeinProxy"));
    QCOMPARE(state.ProxyPortNumber(), 8080);
    QCOMPARE(GetAppSetting("ProxyName", QString()), QString("unverändert"));
}

QUORVANE_TEST_MAIN(ProxySettingsTest, QCoreApplication)
#include "test_edit_proxy_settings.moc"
