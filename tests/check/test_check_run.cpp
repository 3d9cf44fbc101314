/*
 * Runs the check in this process against a loopback HTTP server that serves a stored traffic page
 * and requires a login. Capture collects what a run writes to standard output and standard error
 * through a CheckConsole, along with its exit code. Options builds parsed options pointing at that
 * server and appends the extra arguments. initTestCase must run first: it clears the proxy and
 * clock variables, sets the password in the environment and starts the server. The tests cover the
 * history that a run writes and the listing reads, where verbose details go for each format, the
 * clock read from QUORVANE_CHECK_NOW, and a run that is refused before it makes a request.
 */
#include "check/check_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/test_files.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim-Pw7");
// A fixed time is passed to RunCheck, so the history line written by a run has a known time.
const QDateTime kNow(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC);

// What one run wrote and its exit code.
struct Written
{
    // Stays -1 until the run returns its code.
    int exitCode = -1;
    QString out;
    QString err;
};

// The two lambdas append to written by reference, so everything a run writes through the console
// ends up in the Written value returned.
template <typename Run> Written Capture(Run run)
{
    Written written;
    const CheckConsole console {[&](const QString& text) { written.out += text; },
        [&](const QString& text) { written.err += text; }};
    written.exitCode = run(console);
    return written;
}

} // namespace

// The check's run in this process: settings, query, history and output, as main() calls them.
// What only a process shows (the environment of a cron job, the libraries it maps, the strict
// readers of its outputs) is tested on the program in test_quorvane_check.
class CheckRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void checkKeepsItsSampleForTheListing();
    void detailsFollowTheFormat_data();
    void detailsFollowTheFormat();
    void clockFromTheEnvironment_data();
    void clockFromTheEnvironment();
    void refusedRunIsUnknown();

private:
    CheckOptions Options(const QStringList& extra = {}) const;

    LoopbackHttpServer m_server;
};

void CheckRunTest::initTestCase()
{
    // With the proxy variables cleared, requests go straight to the loopback server; with
    // QUORVANE_CHECK_NOW unset, ReadCheckClock uses the system clock unless a test sets it.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
             "ALL_PROXY", "QUORVANE_CHECK_NOW"})
        qunsetenv(name);
    // The password is given through the environment, because the command line refuses it.
    qputenv("QUORVANE_PASSWORD", kPassword.toUtf8());
    QVERIFY(m_server.Listen());
    // The server answers only to this login and password, so a run gets the page only if both
    // reach it.
    m_server.RequireCredentials(kLogin, kPassword);
    m_server.SetReply("/logs/traffic.html",
        CannedReply::Page(TestDataFile(QStringLiteral("worked_example.html"))));
}

CheckOptions CheckRunTest::Options(const QStringList& extra) const
{
    const ParsedCheckOptions parsed = ParseCheckOptions(
        QStringList {QStringLiteral("-H"), m_server.Authority(), QStringLiteral("-l"), kLogin,
            QStringLiteral("--limit"), QStringLiteral("1300")}
        + extra);
    // QVERIFY2 returns from the function it stands in, which Options cannot do because it returns
    // a value; the immediately called lambda gives it a void function to return from.
    [&] { QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error)); }();
    return parsed.options;
}

void CheckRunTest::checkKeepsItsSampleForTheListing()
{
    const QString header = QStringLiteral("Zeit (UTC)\tMonat\tTraffic (MB)\tLimit (MB)\n");
    const QString sample = QStringLiteral("2026-12-16T11:00:00Z\tjuni 2004\t1234.56\t1300\n");

    // --no-history neither reads nor writes.
    Written run = Capture([&](const CheckConsole& console) {
        return RunCheck(Options({"--no-history"}), kNow, console);
    });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.startsWith("QUORVANE WARNING - juni 2004: 1234.56 MB of 1300 MB (95.0 %)"),
        qPrintable(run.out));
    QCOMPARE(run.err, QString());
    // Only the header is listed, which shows that the run with --no-history wrote nothing.
    run = Capture(
        [&](const CheckConsole& console) { return RunHistoryListing(Options(), kNow, console); });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, header);

    // This run writes a sample, and the listing below then shows it; the order of these runs is
    // what the test relies on.
    run = Capture([&](const CheckConsole& console) { return RunCheck(Options(), kNow, console); });
    QCOMPARE(run.exitCode, 1);
    run = Capture(
        [&](const CheckConsole& console) { return RunHistoryListing(Options(), kNow, console); });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, header + sample);
    QCOMPARE(run.err, QString());
}

void CheckRunTest::detailsFollowTheFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("onStandardOutput");
    // Only the plugin format shows the details on standard output; with JSON and Prometheus they
    // go to standard error, leaving standard output to the data.
    QTest::newRow("plugin") << QString() << true;
    QTest::newRow("json") << QStringLiteral("--json") << false;
    QTest::newRow("prometheus") << QStringLiteral("--prometheus") << false;
}

void CheckRunTest::detailsFollowTheFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, onStandardOutput);
    QStringList extra {QStringLiteral("-v"), QStringLiteral("--no-history")};
    if (!format.isEmpty())
        extra << format;
    const Written run = Capture(
        [&](const CheckConsole& console) { return RunCheck(Options(extra), kNow, console); });
    QCOMPARE(run.exitCode, 1);
    const QString details = onStandardOutput ? run.out : run.err;
    QVERIFY2(details.contains(QStringLiteral("Anfrage: GET http://") + m_server.Authority()),
        qPrintable(details));
    // Even with -v, the password appears in neither stream.
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
    if (!onStandardOutput)
        QVERIFY(!run.out.contains(QStringLiteral("Anfrage:")));
}

void CheckRunTest::clockFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("refused");
    QTest::newRow("UTC") << QByteArray("2026-12-16T11:00:00Z") << kNow << false;
    // 12:00 at +01:00 is the same instant as 11:00 UTC, so it must give the same time.
    QTest::newRow("offset") << QByteArray("2026-12-16T12:00:00+01:00") << kNow << false;
    // A value that is no time gives no time and an error.
    QTest::newRow("no time") << QByteArray("gestern") << QDateTime() << true;
}

void CheckRunTest::clockFromTheEnvironment()
{
    QFETCH(QByteArray, variable);
    QFETCH(QDateTime, now);
    QFETCH(bool, refused);
    qputenv("QUORVANE_CHECK_NOW", variable);
    const CheckClock clock = ReadCheckClock();
    // The variable is removed at once, so that the read below uses the system clock.
    qunsetenv("QUORVANE_CHECK_NOW");
    QCOMPARE(clock.now, now);
    QCOMPARE(clock.error.isEmpty(), !refused);

    // Without the variable, the system clock.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const CheckClock system = ReadCheckClock();
    QVERIFY(system.error.isEmpty());
    QVERIFY(system.now >= before && system.now <= QDateTime::currentDateTimeUtc());
}

void CheckRunTest::refusedRunIsUnknown()
{
    const QString error = QStringLiteral("QUORVANE_CHECK_NOW ist keine Zeit.");
    // The number of requests so far, so that the refused runs can be shown to send none.
    const int requests = int(m_server.Requests().size());
    Written run = Capture(
        [&](const CheckConsole& console) { return RefuseCheck(error, Options(), console); });
    // A refused run ends with 3, UNKNOWN in the Monitoring Plugins' codes.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.startsWith("QUORVANE UNKNOWN - " + error), qPrintable(run.out));

    run = Capture([&](const CheckConsole& console) {
        return RefuseCheck(error, Options({"--json"}), console);
    });
    QCOMPARE(run.exitCode, 3);
    // In JSON the reason for the refusal is carried in the "cause" field.
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(object.value("cause").toString(), error);
    QCOMPARE(int(m_server.Requests().size()), requests);
}

QUORVANE_TEST_MAIN(CheckRunTest, QCoreApplication)
#include "test_check_run.moc"
