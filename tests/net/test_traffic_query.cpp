/*
 * Drives the traffic query end to end against a loopback HTTP server that requires Basic
 * credentials and serves a canned statistics page; some tests add a loopback proxy. In each test a
 * QueryRun holds the request (the server's authority, login and password) and the TrafficQuery.
 * RunQuery carries the query through, and the test then checks the run's outcomes and status texts
 * against the requests the server recorded. The cases cover the evaluated page, numbers too large
 * for a float, credentials with awkward characters, failures that must yield one message without
 * showing the password, cancellation, event-loop turns during a long read, proxies, redirects and
 * charsets. init builds a fresh server and run for every test, and cleanup drops them again.
 */
#include "core/settings/proxy_choice.h"
#include "data/worked_example.h"
#include "net/password_mask.h"
#include "net/traffic_query.h"
#include "net/transfer_client.h"
#include "support/isolated_home.h"
#include "support/loopback_http_proxy.h"
#include "support/loopback_http_server.h"
#include "support/query_run.h"
#include "support/test_files.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <curl/curl.h>

#include <memory>

namespace {

// These are the credentials the server requires after init. Tests that want a login to succeed
// with other values call RequireCredentials again, so both ends agree. Tests that want a refusal
// change only the request's password.
const QString kLogin = "kunde";
const QString kPassword = "geheim";
// This is the target the server should see in the request line, as workedExampleIsEvaluated and
// credentialsArriveIntact check.
const QByteArray kPath = "/logs/traffic.html";

// A port on which nothing listens.
quint16 ClosedPort()
{
    // The probe binds an ephemeral loopback port only to learn a free number. It is destroyed on
    // return, so no one accepts on that port afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// Registers CannedReply with the meta-type system, so the _data functions below can use it as a
// QTest column.
Q_DECLARE_METATYPE(CannedReply)

class TrafficQueryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void workedExampleIsEvaluated();
    void numbersBeyondSinglePrecisionFail_data();
    void numbersBeyondSinglePrecisionFail();
    void credentialsArriveIntact_data();
    void credentialsArriveIntact();
    void failuresGiveOneMessage_data();
    void failuresGiveOneMessage();
    void ownWordsAreNeverMasked_data();
    void ownWordsAreNeverMasked();
    void serverTextWithThePasswordIsLeftOut_data();
    void serverTextWithThePasswordIsLeftOut();
    void refusedConnectionFails();
    void invalidDomainFails();
    void startIsRefusedWhileBusyOrIncomplete();
    void cancelStopsSilently();
    void cancelWhileReadingStopsSilently();
    void largePageLeavesOthersTheirTurns();
    void tickedProxyCarriesTheRequest();
    void untickedProxyIsBypassed();
    void systemProxyLeavesLoopbackAlone();
    void unconfirmedProxyIsNotUsed_data();
    void unconfirmedProxyIsNotUsed();
    void sameHostRedirectKeepsCredentials();
    void crossHostRedirectGetsNoCredentials();
    void umlautsReadRightInEveryCharset_data();
    void umlautsReadRightInEveryCharset();
    void longPageIsReadWhole();
    void readErrorIsReportedOnce();

private:
    // Created fresh in init and destroyed in cleanup, so no reply, credentials or recorded
    // requests carry over between tests.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Holds the request, the TrafficQuery under test, and the outcomes and status texts collected
    // during a run.
    std::unique_ptr<QueryRun> m_run;
};

// Runs once for the whole test case. systemProxyLeavesLoopbackAlone sets http_proxy for itself and
// unsets it again through a scope guard.
void TrafficQueryTest::initTestCase()
{
    // The system proxy configuration must not reroute loopback requests.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void TrafficQueryTest::init()
{
    // The defaults for every test are: credentials kLogin/kPassword required, and the worked
    // example served under kPath. Individual tests override the reply or the credentials after
    // this.
    m_server = std::make_unique<LoopbackHttpServer>();
    // If this QVERIFY fails, init returns and the test function for that row is not run.
    QVERIFY(m_server->Listen());
    m_server->RequireCredentials(kLogin, kPassword);
    m_server->SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));

    m_run = std::make_unique<QueryRun>();
    // The domain is the server's authority. refusedConnectionFails and invalidDomainFails
    // overwrite it with their own values.
    m_run->request.domain = m_server->Authority();
    m_run->request.login = kLogin;
    m_run->request.password = kPassword;
}

void TrafficQueryTest::cleanup()
{
    m_run.reset();
    m_server.reset();
}

void TrafficQueryTest::workedExampleIsEvaluated()
{
    // The spy shows that one query emits Started exactly once.
    QSignalSpy started(&m_run->query, &TrafficQuery::Started);
    QVERIFY(m_run->RunQuery());

    QCOMPARE(started.size(), 1);
    QCOMPARE(m_run->outcomes.size(), 1);
    QVERIFY(m_run->outcomes[0].evaluated);
    // The worked page evaluates to kWorkedRows. Its current-traffic figure is written 1.234,56
    // (dot for thousands, comma for decimals), which must come out as 1234.56.
    QCOMPARE(m_run->outcomes[0].rows, kWorkedRows);
    QCOMPARE(m_run->outcomes[0].currentTraffic, 1234.56f);
    // The status texts must arrive in exactly this order: start, receiving, complete.
    QCOMPARE(m_run->statusTexts,
        QStringList({"Starte Anfrage an Server...", "Erhalte Daten ...",
            QString::fromUtf8("Daten vollständig")}));
    // Once the outcome is in, the query reports itself idle again.
    QVERIFY(!m_run->query.StillExecuting());

    // The server saw a single request. Since it requires the login, the credentials must have gone
    // with that first request.
    QCOMPARE(m_server->Requests().size(), 1);
    QCOMPARE(m_server->Requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server->Requests()[0].target, kPath);
}

void TrafficQueryTest::numbersBeyondSinglePrecisionFail_data()
{
    QTest::addColumn<QByteArray>("page");

    const QByteArray page = TestDataFile("worked_example.html");
    QByteArray huge = page;
    // 1e400 exceeds even double range and replaces the current figure. In the second row, 4e38
    // replaces an older row's 12 MB; it is above the float maximum of about 3.4e38.
    huge.replace("1.234,56", "1e400");
    QTest::newRow("current traffic 1e400") << huge;
    QByteArray older = page;
    older.replace(">12 MB<", ">4e38 MB<");
    QTest::newRow("older traffic beyond float") << older;
}

// Never "inf MB" in a warning, never a chart without axes: the check fails as for a page that
// is not the statistics. (A limit beyond it: WithLimit, tests/core/window.)
void TrafficQueryTest::numbersBeyondSinglePrecisionFail()
{
    QFETCH(QByteArray, page);

    // The run itself completes. What is checked is that it ends in one failure instead of an
    // evaluation.
    m_server->SetReply(kPath, CannedReply::Page(page));
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure();
}

void TrafficQueryTest::credentialsArriveIntact_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");

    // Each row puts characters into the login or password that have a meaning in URLs or in the
    // user:password form of Basic credentials.
    QTest::newRow("at sign") << "ich@beispiel.de"
                             << "p@ss";
    QTest::newRow("colon in the password") << "kunde"
                                           << "a:b:c";
    // Percent signs followed by digits, so any percent-decoding along the way would change the
    // password.
    QTest::newRow("slash, hash, percent") << "a/b#c"
                                          << "%3%1%41/#?";
    // The escaped backslashes give x, a backslash, n and y for the login, and pw followed by a
    // backslash for the password. No newline is involved.
    QTest::newRow("backslashes") << "x\\ny"
                                 << "pw\\";
    QTest::newRow("blanks") << " kunde "
                            << "ge heim ";
    QTest::newRow("umlauts") << QString::fromUtf8("jürgen") << QString::fromUtf8("grüße");
}

void TrafficQueryTest::credentialsArriveIntact()
{
    QFETCH(QString, login);
    QFETCH(QString, password);

    // Server and request get the same pair, so a login accepted by the server shows the bytes
    // survived encoding on the client and decoding on the server.
    m_server->RequireCredentials(login, password);
    m_run->request.login = login;
    m_run->request.password = password;
    QVERIFY(m_run->RunQuery());

    QCOMPARE(m_run->Evaluated().size(), 1);
    QCOMPARE(m_server->Requests().size(), 1);
    // BasicCredentials reads the Authorization header the server received. Comparing both halves
    // shows where the login ends and the password begins, even when the password holds colons.
    const auto credentials = m_server->Requests()[0].BasicCredentials();
    QVERIFY(credentials);
    QCOMPARE(credentials->first, login);
    QCOMPARE(credentials->second, password);
    // The target is still kPath, so no slash, hash or at sign from the credentials ended up in the
    // request line.
    QCOMPARE(m_server->Requests()[0].target, kPath);
}

void TrafficQueryTest::failuresGiveOneMessage_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code"); // the transfer's failure code, 0 when it is no failure
    QTest::addColumn<QString>("details"); // behind the message's "Details" button

    // Pages that would evaluate if the broken transfer were taken for a complete one.
    const QByteArray page = TestDataFile("worked_example.html");
    // Padding with blanks makes the body five times the page's size; for example, a 10 KiB page
    // becomes 50 KiB. Everything after the real content is whitespace.
    const QByteArray padded = page + QByteArray(4 * page.size(), ' ');

    QTest::newRow("not the statistics")
        << CannedReply::Page(TestDataFile("login_page.html")) << kPassword << 0
        << QString::fromUtf8("„traffic-auswertung“");
    // Only the request's password differs from what the server requires, so the server refuses
    // with 401.
    QTest::newRow("401 wrong password") << CannedReply::Page(page) << "falsch" << 0
                                        << QString::fromUtf8("401 – Anmeldung abgelehnt");
    QTest::newRow("404") << CannedReply::Status(404, "Not Found", TestDataFile("login_page.html"))
                         << kPassword << 0 << QString::fromUtf8("404 – Seite nicht gefunden");
    // A 500 body that contains the page's marker word still fails. The status decides before the
    // content is looked at.
    QTest::newRow("500 with the page's words") << CannedReply::Status(500, "Internal Server Error",
        "traffic-auswertung") << kPassword << 0 << QString::fromUtf8("500 – Interner Serverfehler");
    // The reason phrase contains kPassword, so the details show kServerTextLeftOut in place of the
    // server's words.
    QTest::newRow("reason phrase echoes the password") << CannedReply::Status(499,
        "Nein geheim, nein") << kPassword << 0 << QString::fromUtf8("499 – ") + kServerTextLeftOut;
    // An empty 200 body gets a wording of its own.
    QTest::newRow("empty body") << CannedReply::Page({}) << kPassword << 0 << "leere Seite";

    CannedReply stalled = CannedReply::Page(page);
    stalled.delivery = CannedReply::Delivery::Stall;
    // The stalled server sends nothing. With the 500 ms inactivity time-out set in the test
    // function, the transfer ends with TimedOut.
    QTest::newRow("time-out") << stalled << kPassword << int(TransferClient::TimedOut)
                              << QString::fromUtf8("Zeitüberschreitung");

    CannedReply cut = CannedReply::Page(padded);
    cut.delivery = CannedReply::Delivery::CutOff;
    QTest::newRow("cut off mid-body")
        << cut << kPassword << int(CURLE_PARTIAL_FILE) << "vor dem Ende der Antwort";

    CannedReply huge = CannedReply::Page(padded);
    huge.delivery = CannedReply::Delivery::Huge;
    // The body is one byte beyond TransferClient::kMaxBodyBytes; the details give that limit as 32
    // MiB.
    huge.hugeSize = TransferClient::kMaxBodyBytes + 1;
    QTest::newRow("huge body, announced") << huge << kPassword << int(TransferClient::BodyTooLarge)
                                          << QString::fromUtf8("größer als 32 MiB");
    // The same size, but without an announced length. The limit has to hold while bytes are
    // counted during the read, not only when checking a header.
    huge.announceLength = false;
    QTest::newRow("huge body, unannounced")
        << huge << kPassword << int(TransferClient::BodyTooLarge)
        << QString::fromUtf8("größer als 32 MiB");

    // kPath redirects to itself, so the chain stops at the redirect limit, which the details give
    // as more than 5 times.
    CannedReply loop = CannedReply::Redirect(kPath);
    QTest::newRow("endless redirect")
        << loop << kPassword << int(TransferClient::TooManyRedirects) << "mehr als 5-mal";
}

void TrafficQueryTest::failuresGiveOneMessage()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QString, details);

    m_server->SetReply(kPath, reply);
    m_run->request.password = password;
    // The short inactivity time-out lets the stalled row end after half a second.
    m_run->query.Transfer().SetRequestTimeout(500);
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure({details});
    // For the 401, 404, 500 and 499 rows this is 0, not the HTTP status. ResponseCode reports only
    // failures at the transfer level.
    QCOMPARE(m_run->query.Transfer().ResponseCode(), code);
}

void TrafficQueryTest::ownWordsAreNeverMasked_data()
{
    QTest::addColumn<QString>("password");
    // Each of them occurs in the program's own sentence for a refused login.
    for (const char* password : {"a", "e", "401", "falsch", "Login", "Anmeldung abgelehnt"})
        QTest::newRow(password) << QString::fromUtf8(password);
}

void TrafficQueryTest::ownWordsAreNeverMasked()
{
    QFETCH(QString, password);
    // The server still requires kPassword, so every one of these passwords gets a 401.
    m_run->request.password = password;
    QVERIFY(m_run->RunQuery());
    const QString sentence
        = QString::fromUtf8("Der Server antwortete mit 401 – Anmeldung abgelehnt.");
    m_run->ExpectOneFailure({sentence});
    // failureCause must equal the whole sentence, not merely contain it.
    QCOMPARE(m_run->outcomes[0].failureCause, sentence);
}

void TrafficQueryTest::serverTextWithThePasswordIsLeftOut_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("details");

    // The blank and the exclamation mark make the percent-encoded and form-encoded spellings of
    // this password differ from the plain text.
    const QString encoded = QStringLiteral("S3cr3t Pa55!");
    const QString status = QString::fromUtf8("Der Server antwortete mit 499 – %1.");
    const QString redirect
        = QString::fromUtf8("Weiterleitung auf eine nicht erlaubte Adresse abgelehnt: %1");
    // The reason phrase carries the password in upper case, so detection has to ignore case.
    QTest::newRow("reason phrase in other case")
        << CannedReply::Status(499, "Nein GEHEIM") << kPassword << status.arg(kServerTextLeftOut);
    QTest::newRow("reason phrase percent-encoded") << CannedReply::Status(
        499, "pw=S3cr3t%20Pa55%21") << encoded << status.arg(kServerTextLeftOut);
    QTest::newRow("reason phrase in lower-case hex") << CannedReply::Status(
        499, "pw=s3cr3t%20pa55%21") << encoded << status.arg(kServerTextLeftOut);
    QTest::newRow("reason phrase form-encoded") << CannedReply::Status(499, "pw=S3cr3t+Pa55%21")
                                                << encoded << status.arg(kServerTextLeftOut);
    // %2520 is %20 with its percent sign encoded again, so detection has to unwrap more than one
    // layer.
    QTest::newRow("reason phrase encoded twice") << CannedReply::Status(499,
        "pw=S3cr3t%2520Pa55%2521") << encoded << status.arg(kServerTextLeftOut);
    // The password appears as single-byte Latin-1 percent escapes rather than UTF-8 ones.
    QTest::newRow("reason phrase in Latin-1 bytes")
        << CannedReply::Status(499, "pw=gr%FC%DFe") << QString::fromUtf8("grüße")
        << status.arg(kServerTextLeftOut);
    // A Location pointing to ftp is refused. The refusal quotes the Location only when it does not
    // carry the password.
    QTest::newRow("Location percent-encoded")
        << CannedReply::Redirect("ftp://127.0.0.1/?pw=S3cr3t%20Pa55%21") << encoded
        << redirect.arg(kServerTextLeftOut);
    QTest::newRow("Location in other case") << CannedReply::Redirect("ftp://127.0.0.1/GEHEIM")
                                            << kPassword << redirect.arg(kServerTextLeftOut);
    // Without the password the server's words are shown as they came.
    QTest::newRow("reason phrase without it")
        << CannedReply::Status(499, "Nein, nein") << kPassword << status.arg("Nein, nein");
    QTest::newRow("Location without it") << CannedReply::Redirect("ftp://127.0.0.1/datei")
                                         << kPassword << redirect.arg("ftp://127.0.0.1/datei");
}

void TrafficQueryTest::serverTextWithThePasswordIsLeftOut()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, password);
    QFETCH(QString, details);
    // The server accepts this row's password, so it sends the canned reply instead of a 401.
    m_server->RequireCredentials(kLogin, password);
    m_server->SetReply(kPath, reply);
    m_run->request.password = password;
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure();
    QCOMPARE(m_run->outcomes[0].failureCause, details);
}

void TrafficQueryTest::refusedConnectionFails()
{
    // ClosedPort's probe is already gone, so nothing accepts on this port. The message names the
    // address exactly as it was given.
    const QString address = "127.0.0.1:" + QString::number(ClosedPort());
    m_run->request.domain = address;
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure(
        {QString::fromUtf8("Die Verbindung zu %1 wurde abgelehnt.").arg(address)});
}

void TrafficQueryTest::invalidDomainFails()
{
    // Userinfo in front of the server's authority makes the domain invalid. ConnectionCount 0
    // shows it is rejected before any connection is made.
    m_run->request.domain = "evil.example@" + m_server->Authority();
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure({QString::fromUtf8("Ungültige Adresse")});
    QCOMPARE(m_run->query.Transfer().ResponseCode(), int(TransferClient::InvalidAddress));
    QCOMPARE(m_server->ConnectionCount(), 0);
}

void TrafficQueryTest::startIsRefusedWhileBusyOrIncomplete()
{
    // An empty password makes the start a no-op: no status, no busy state, no connection.
    m_run->request.password.clear();
    m_run->query.StartTrafficQuery(m_run->request);
    // The wait gives any queued work time to show up before the checks.
    QTest::qWait(100);
    QVERIFY(m_run->statusTexts.isEmpty());
    QVERIFY(!m_run->query.StillExecuting());
    QCOMPARE(m_server->ConnectionCount(), 0);

    m_run->request.password = kPassword;
    CannedReply slow = CannedReply::Page(TestDataFile("worked_example.html"));
    // Slow delivery keeps the first query busy long enough for the second start to find it
    // running.
    slow.delivery = CannedReply::Delivery::Slow;
    m_server->SetReply(kPath, slow);
    m_run->query.StartTrafficQuery(m_run->request);
    QVERIFY(m_run->query.StillExecuting());
    // This second start, made while busy, must be ignored: the checks below expect one request,
    // one evaluation and one start status.
    m_run->query.StartTrafficQuery(m_run->request);
    QVERIFY(QTest::qWaitFor([&] { return m_run->outcomes.size() > 0; }, 20000));
    // A short wait after the first outcome, so that a second query, had one started, would have
    // time to appear.
    QTest::qWait(50);
    QCOMPARE(m_server->Requests().size(), 1);
    QCOMPARE(m_run->Evaluated().size(), 1);
    QCOMPARE(m_run->statusTexts.count("Starte Anfrage an Server..."), 1);
}

void TrafficQueryTest::cancelStopsSilently()
{
    // A stalled empty reply: the server takes the request and never answers.
    CannedReply stalled = CannedReply::Page({});
    stalled.delivery = CannedReply::Delivery::Stall;
    m_server->SetReply(kPath, stalled);
    // With a 300 ms time-out, the 600 ms wait below outlasts it. A cancelled query that still
    // reported its time-out would show up as an outcome.
    m_run->query.Transfer().SetRequestTimeout(300);
    m_run->query.StartTrafficQuery(m_run->request);
    // Cancelling only after the server has the request means a live connection is interrupted.
    QVERIFY(QTest::qWaitFor([&] { return m_server->Requests().size() == 1; }, 5000));

    m_run->query.CancelTransfer();
    QVERIFY(!m_run->query.StillExecuting());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->OpenConnections(), 0, 5000);
    QTest::qWait(600); // beyond the time-out: nothing may report any more
    QVERIFY(m_run->outcomes.isEmpty());

    // And the next check works as usual.
    m_server->SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));
    QVERIFY(m_run->RunQuery());
    QCOMPARE(m_run->Evaluated().size(), 1);
}

void TrafficQueryTest::cancelWhileReadingStopsSilently()
{
    // A click on the way while the body is read: it gets its turn, and the page is dropped.
    m_server->SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));
    // The cancel is queued for a later event-loop turn instead of being called inside the signal.
    // It can only run if the read hands control back to the loop between pieces.
    const QMetaObject::Connection cancelOnRead = connect(
        &m_run->query, &TrafficQuery::StatusChanged, this, [this](const QString& text) {
            if (text == QLatin1String("Erhalte Daten ..."))
                QMetaObject::invokeMethod(
                    &m_run->query, [this] { m_run->query.CancelTransfer(); }, Qt::QueuedConnection);
        });
    m_run->query.StartTrafficQuery(m_run->request);
    // After the receiving status, wait 100 ms more. A read that had not been stopped would have
    // set the complete status by then.
    QTRY_VERIFY_WITH_TIMEOUT(m_run->statusTexts.contains("Erhalte Daten ..."), 5000);
    QTest::qWait(100);
    QVERIFY(!m_run->statusTexts.contains("Daten vollständig"));
    QVERIFY(m_run->outcomes.isEmpty());
    QVERIFY(!m_run->query.StillExecuting());

    // Disconnecting keeps the next run from being cancelled too.
    disconnect(cancelOnRead);
    QVERIFY(m_run->RunQuery());
    QCOMPARE(m_run->Evaluated().size(), 1);
}

// While a page of several MB is read, the window keeps answering: the event loop gets its turns
// all through the read. The clock moves a millisecond whenever the read looks at it, as if each
// piece took that long, so the machine's speed does not matter: with a turn every 10 ms, a
// 4 MiB page gets hundreds of them, one at least every 64 KiB.
void TrafficQueryTest::largePageLeavesOthersTheirTurns()
{
    // The worked page plus a 4 MiB HTML comment. Since 4194304 / 65536 = 64, the check below
    // expects at least 64 turns, plus a few for the page itself.
    const QByteArray page
        = TestDataFile("worked_example.html") + "<!--" + QByteArray(4 * 1024 * 1024, 'x') + "-->";
    m_server->SetReply(kPath, CannedReply::Page(page));
    qint64 now = 0;
    // The clock returns 1, 2, 3 and so on, one more on each call. Time in the read is therefore
    // counted in calls, not wall time.
    m_run->query.SetTurnClock([&now] { return ++now; });
    int turns = 0;
    QTimer turn;
    // A zero-interval timer fires once per event-loop pass while it runs, so turns counts how
    // often the loop got control.
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] { ++turns; });
    // The timer runs only between the receiving and complete statuses, so only turns taken during
    // the read are counted.
    connect(&m_run->query, &TrafficQuery::StatusChanged, this, [&](const QString& text) {
        if (text == QLatin1String("Erhalte Daten ..."))
            turn.start();
        else if (text == QString::fromUtf8("Daten vollständig"))
            turn.stop();
    });
    QVERIFY(m_run->RunQuery());
    QCOMPARE(m_run->Evaluated().size(), 1);
    // On failure, the actual count is printed.
    QVERIFY2(turns >= page.size() / (64 * 1024), qPrintable(QString::number(turns)));
}

void TrafficQueryTest::tickedProxyCarriesTheRequest()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.Listen());
    // A ticked proxy with a real address, which must carry the request.
    m_run->request.proxy = ConfirmedProxy(true, "127.0.0.1", proxy.Port());
    QVERIFY(m_run->RunQuery());

    QCOMPARE(proxy.Forwarded().size(), 1);
    // Through a proxy, the request line holds the absolute URL: scheme, authority and path.
    QCOMPARE(proxy.Forwarded()[0].target, "http://" + m_server->Authority().toLatin1() + kPath);
    QCOMPARE(m_run->Evaluated().size(), 1);
    QCOMPARE(m_run->Evaluated()[0].rows, kWorkedRows);
}

void TrafficQueryTest::untickedProxyIsBypassed()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.Listen());
    // The same proxy unticked; it must not see anything.
    m_run->request.proxy = ConfirmedProxy(false, "127.0.0.1", proxy.Port());
    QVERIFY(m_run->RunQuery());

    QVERIFY(proxy.Forwarded().isEmpty());
    QCOMPARE(m_run->Evaluated().size(), 1);
}

// The system's proxy is not asked for a loopback host: the request goes straight to it.
void TrafficQueryTest::systemProxyLeavesLoopbackAlone()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.Listen());
    // The environment's proxy points at the loopback proxy. The guard unsets it when the scope
    // ends, even if a check returns early.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.Port()));
    const auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });
    QVERIFY(m_run->RunQuery());

    QVERIFY(proxy.Forwarded().isEmpty());
    QCOMPARE(m_run->Evaluated().size(), 1);
}

void TrafficQueryTest::unconfirmedProxyIsNotUsed_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The box ticked and the dialog cancelled: the placeholder of a fresh installation.
    QTest::newRow("placeholder") << "MeinProxy" << 8080;
    QTest::newRow("empty host") << "" << 8080;
    QTest::newRow("port 0") << "127.0.0.1" << 0;
}

void TrafficQueryTest::unconfirmedProxyIsNotUsed()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    // Ticked, but every row lacks a usable address, so the proxy is not used.
    m_run->request.proxy = ConfirmedProxy(true, host, port);
    // The system's configuration applies, which here is none: straight to the server.
    QVERIFY(m_run->RunQuery());
    QCOMPARE(m_run->Evaluated().size(), 1);
    QCOMPARE(m_run->Evaluated()[0].rows, kWorkedRows);
}

void TrafficQueryTest::sameHostRedirectKeepsCredentials()
{
    // A 301 to a relative path on the same server. Two requests and an evaluated page show the
    // follow-up passed the login check of a server that requires it.
    m_server->SetReply(kPath, CannedReply::Redirect("/logs/neu.html", 301));
    m_server->SetReply("/logs/neu.html", CannedReply::Page(TestDataFile("worked_example.html")));
    QVERIFY(m_run->RunQuery());

    QCOMPARE(m_server->Requests().size(), 2);
    QCOMPARE(m_server->Requests()[1].target, QByteArray("/logs/neu.html"));
    QCOMPARE(m_run->Evaluated().size(), 1);
}

void TrafficQueryTest::crossHostRedirectGetsNoCredentials()
{
    LoopbackHttpServer other;
    // A second loopback address stands for another host. If the server cannot listen there, the
    // test is skipped.
    if (!other.Listen(QHostAddress("127.0.0.2")))
        QSKIP("127.0.0.2 is not available as a loopback address here");
    other.SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));
    // The absolute Location names the other host, which requires no login in this test, so the
    // page loads without credentials there.
    m_server->SetReply(
        kPath, CannedReply::Redirect("http://" + other.Authority().toLatin1() + kPath));
    QVERIFY(m_run->RunQuery());

    QCOMPARE(m_server->Requests().size(), 1);
    QVERIFY(m_server->Requests()[0].BasicCredentials());
    QCOMPARE(other.Requests().size(), 1);
    // The first host received the credentials, and the second host did not.
    QVERIFY(!other.Requests()[0].HasHeader("Authorization"));
    QCOMPARE(m_run->Evaluated().size(), 1);
}

// Read in the body's bytes (UTF-8, Windows-1252) or decoded first (any other charset).
void TrafficQueryTest::umlautsReadRightInEveryCharset_data()
{
    QTest::addColumn<QByteArray>("month");
    QTest::addColumn<QByteArray>("contentType");
    // Every row sends the same month in the encoding its name gives, with or without a charset
    // named in the Content-Type.
    QTest::newRow("Windows-1252, none named") << QByteArray("M\xe4rz") << QByteArray("text/html");
    QTest::newRow("UTF-8, none named") << QByteArray("M\xc3\xa4rz") << QByteArray("text/html");
    QTest::newRow("UTF-8 named") << QByteArray("M\xc3\xa4rz")
                                 << QByteArray("text/html; charset=utf-8");
    QTest::newRow("Latin-1 named")
        << QByteArray("M\xe4rz") << QByteArray("text/html; charset=ISO-8859-1");
    // ISO-8859-15 is not one of the charsets read as raw bytes, so this row goes through decoding
    // first.
    QTest::newRow("Latin-9 named, decoded first")
        << QByteArray("M\xe4rz") << QByteArray("text/html; charset=iso-8859-15");
}

void TrafficQueryTest::umlautsReadRightInEveryCharset()
{
    QFETCH(QByteArray, month);
    QFETCH(QByteArray, contentType);
    // A minimal page: the marker word, two header rows and one data row.
    const QByteArray page = "<html>Traffic-Auswertung<table><tr><th>T</th></tr><tr><th>M</th></tr>"
                            "<tr><td>"
        + month + " 2005</td><td>5</td></tr></table></html>";
    m_server->SetReply(kPath, CannedReply::Page(page, contentType));
    QVERIFY(m_run->RunQuery());
    QCOMPARE(m_run->Evaluated().size(), 1);
    // Whatever the encoding, the row comes out as one lower-cased month name with the value 5.0.
    QCOMPARE(m_run->Evaluated()[0].rows, (TrafficRows {{QString::fromUtf8("märz 2005"), 5.0f}}));
}

void TrafficQueryTest::longPageIsReadWhole()
{
    // The page lists Monat 2000 first and Monat 1 last. The evaluated rows come out reversed:
    // first monat 1 with 1,5 read as 1.5, last monat 2000 with 2000.5.
    QByteArray page = "Traffic-Auswertung<table><tr><th>T</th></tr><tr><th>M</th></tr>";
    for (int i = 2000; i > 0; --i)
        page += "<tr><td>Monat " + QByteArray::number(i) + "</td><td>" + QByteArray::number(i)
            + ",5</td></tr>\n";
    page += "</table>";
    CannedReply slow = CannedReply::Page(page);
    slow.delivery = CannedReply::Delivery::Slow;
    // Each row takes about 44 bytes, so the page is about 86 KiB. At 8192 bytes every 5 ms, it
    // arrives in some eleven pieces.
    slow.pieceSize = 8192;
    slow.pauseMs = 5;
    m_server->SetReply(kPath, slow);
    QVERIFY(m_run->RunQuery());

    QCOMPARE(m_run->Evaluated().size(), 1);
    const TrafficRows rows = m_run->Evaluated()[0].rows;
    QCOMPARE(rows.size(), 2000);
    QCOMPARE(rows.constFirst(), (TrafficRow {"monat 1", 1.5f}));
    QCOMPARE(rows.constLast(), (TrafficRow {"monat 2000", 2000.5f}));
    // A read spread over many pieces still reports exactly one outcome.
    QCOMPARE(m_run->outcomes.size(), 1);
}

void TrafficQueryTest::readErrorIsReportedOnce()
{
    // A "response complete" without a readable response: the first read fails.
    m_run->query.InetCtrl_StateChanged(TransferClient::kStateResponseComplete);
    QTest::qWait(50);
    m_run->ExpectOneFailure();
    // Only the receiving status appears before the failure, so the read was attempted and failed.
    QCOMPARE(m_run->statusTexts, QStringList({"Erhalte Daten ..."}));

    // States other than 11 and 12 change nothing.
    m_run->query.InetCtrl_StateChanged(8);
    // No second outcome and no new status follow the other state.
    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->statusTexts.size(), 1);
}

QUORVANE_TEST_MAIN(TrafficQueryTest, QCoreApplication)
#include "test_traffic_query.moc"
