// The transfer against loopback servers that speak HTTP and HTTPS: where the login goes on
// redirects, what certificates are refused, the Windows-1252 retry, and hostile answers that
// must end. Every case is checked on what the servers saw and on the failure's details.
#include "core/window/apply_traffic_outcome.h"
#include "net/traffic_query.h"
#include "net/transfer_client.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/query_run.h"
#include "support/test_certificates.h"
#include "support/test_files.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// The home server requires these credentials. The servers that redirect targets land on require
// none.
const QString kLogin = "kunde";
const QString kPassword = "geheim";
const QByteArray kPath = "/logs/traffic.html";
// Landing path for the redirect rows. Server registers the worked page under it as well as under
// kPath.
const QByteArray kNewPath = "/logs/neu.html";
// Used only by OtherPortThenRelative, as the second, relative hop.
const QByteArray kThirdPath = "/logs/dritte.html";

} // namespace

class TransferClientTest : public QObject
{
    Q_OBJECT
public:
    // Where the home server's kPath redirects in loginGoesOnlyWhereItBelongs. Q_ENUM lets it serve
    // as a QTest column and print by name.
    enum class Target { Direct, SamePort, OtherPort, OtherPortThenRelative, OtherHost, Loop, Ftp };
    Q_ENUM(Target)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loginGoesOnlyWhereItBelongs_data();
    void loginGoesOnlyWhereItBelongs();
    void umlautLoginIsRetriedInWindows1252_data();
    void umlautLoginIsRetriedInWindows1252();
    void hostileAnswersEnd_data();
    void hostileAnswersEnd();
    void unreadableStatusLineIsNamed_data();
    void unreadableStatusLineIsNamed();
    void cancelClosesTheConnection();

private:
    std::unique_ptr<LoopbackHttpServer> Server(
        const QHostAddress& address, const QString& certificate);
    QString Domain(const QString& scheme, const LoopbackHttpServer& server) const;

    // Created once in initTestCase and kept for every test. It supplies the CA file and the named
    // certificates and keys.
    std::unique_ptr<TestCertificates> m_certificates;
    // The statistics host. init recreates it for each test, and it requires kLogin/kPassword.
    std::unique_ptr<LoopbackHttpServer> m_home;
    std::unique_ptr<QueryRun> m_run;
};

void TransferClientTest::initTestCase()
{
    // The https variables are cleared as well, since these tests also speak TLS.
    for (const char* name :
        {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    m_certificates = std::make_unique<TestCertificates>();
    // If the certificates cannot be built, the whole test case stops here and reports why.
    QVERIFY2(m_certificates->IsValid(), qPrintable(m_certificates->Error()));
}

void TransferClientTest::init()
{
    m_home = Server(QHostAddress::LocalHost, "good");
    QVERIFY(m_home);
    m_home->RequireCredentials(kLogin, kPassword);

    m_run = std::make_unique<QueryRun>();
    // Plain http to the home server by default; the last member is left default.
    m_run->request = {Domain("http", *m_home), kLogin, kPassword, {}};
    // The client trusts the test CA. The good certificate passes, and every other one fails for
    // its own reason.
    m_run->query.Transfer().SetCertificateAuthorities(m_certificates->CaFile());
}

void TransferClientTest::cleanup()
{
    m_run.reset();
    m_home.reset();
}

std::unique_ptr<LoopbackHttpServer> TransferClientTest::Server(
    const QHostAddress& address, const QString& certificate)
{
    auto server = std::make_unique<LoopbackHttpServer>();
    // Returns null when the address cannot be bound. Callers turn that into a skip or a failed
    // QVERIFY.
    if (!server->Listen(address))
        return nullptr;
    // Every server gets a certificate, so the SamePort rows can reach one port with both schemes.
    server->UseCertificate(
        m_certificates->Certificate(certificate), m_certificates->Key(certificate));
    server->SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));
    server->SetReply(kNewPath, CannedReply::Page(TestDataFile("worked_example.html")));
    return server;
}

QString TransferClientTest::Domain(const QString& scheme, const LoopbackHttpServer& server) const
{
    return scheme + "://" + server.Authority();
}

void TransferClientTest::loginGoesOnlyWhereItBelongs_data()
{
    QTest::addColumn<QString>("scheme"); // of the domain field
    QTest::addColumn<QString>("certificate"); // of the statistics host
    QTest::addColumn<Target>("target"); // where the host redirects to
    QTest::addColumn<QString>("targetScheme");
    QTest::addColumn<bool>("loginAtTarget");
    QTest::addColumn<QStringList>("details"); // empty when the chart fills

    const QStringList fills;
    // clang-format off
    QTest::newRow("https direct") << "https" << "good" << Target::Direct << "" << true << fills;
    QTest::newRow("http direct") << "http" << "good" << Target::Direct << "" << true << fills;
    // Moving to https on the same host and port keeps the login.
    QTest::newRow("http to https, same host and port")
        << "http" << "good" << Target::SamePort << "https" << true << fills;
    // Moving down to http drops the login, so the home server answers with 401.
    QTest::newRow("https to http, same host and port")
        << "https" << "good" << Target::SamePort << "http" << false
        << QStringList {"401 – Anmeldung abgelehnt"};
    // Any other port is treated as another destination, so no login is sent. The landing server
    // requires none, so the page still evaluates.
    QTest::newRow("http to http, same host, other port")
        << "http" << "good" << Target::OtherPort << "http" << false << fills;
    QTest::newRow("https to https, same host, other port")
        << "https" << "good" << Target::OtherPort << "https" << false << fills;
    QTest::newRow("http to https, same host, other port")
        << "http" << "good" << Target::OtherPort << "https" << false << fills;
    QTest::newRow("https to http, same host, other port")
        << "https" << "good" << Target::OtherPort << "http" << false << fills;
    // Withheld once, withheld for good: the relative step on the other port stays without it.
    QTest::newRow("http to http, other port, then a relative redirect there")
        << "http" << "good" << Target::OtherPortThenRelative << "http" << false << fills;
    QTest::newRow("http to https, other host")
        << "http" << "good" << Target::OtherHost << "https" << false << fills;
    QTest::newRow("https to https, other host")
        << "https" << "good" << Target::OtherHost << "https" << false << fills;
    // For each of these certificate rows, the details name the certificate's subject and the
    // reason it was refused.
    QTest::newRow("unknown issuer") << "https" << "stranger" << Target::Direct << "" << false
        << QStringList {"CN=fremd.test", "unbekannten Aussteller"};
    QTest::newRow("expired") << "https" << "expired" << Target::Direct << "" << false
        << QStringList {"CN=abgelaufen.test", "abgelaufen"};
    QTest::newRow("wrong host name") << "https" << "wronghost" << Target::Direct << "" << false
        << QStringList {"CN=anderer-host.test", "anderen Namen"};
    // A loop keeps sending the login on every hop, as the Loop case below checks.
    QTest::newRow("redirect loop") << "https" << "good" << Target::Loop << "https" << true
        << QStringList {"mehr als 5-mal"};
    // The ftp Location is refused, and the details quote it.
    QTest::newRow("redirect to ftp") << "http" << "good" << Target::Ftp << "" << false
        << QStringList {"nicht erlaubte Adresse", "ftp://"};
    // clang-format on
}

void TransferClientTest::loginGoesOnlyWhereItBelongs()
{
    QFETCH(QString, scheme);
    QFETCH(QString, certificate);
    QFETCH(Target, target);
    QFETCH(QString, targetScheme);
    QFETCH(bool, loginAtTarget);
    QFETCH(QStringList, details);

    // A certificate other than good needs its own home server, which replaces the one init built.
    if (certificate != "good") {
        m_home = Server(QHostAddress::LocalHost, certificate);
        m_home->RequireCredentials(kLogin, kPassword);
    }
    m_run->request.domain = Domain(scheme, *m_home);

    // Redirect targets want no login: whatever arrives there, arrives unasked.
    std::unique_ptr<LoopbackHttpServer> other;
    // landing is the server where the final request should arrive. It stays the home server for
    // Direct, SamePort, Loop and Ftp.
    LoopbackHttpServer* landing = m_home.get();
    switch (target) {
    case Target::Direct:
        break;
    case Target::SamePort:
        m_home->SetReply(
            kPath, CannedReply::Redirect((Domain(targetScheme, *m_home)).toLatin1() + kNewPath));
        break;
    case Target::OtherPort:
    case Target::OtherPortThenRelative:
    case Target::OtherHost:
        other = Server(
            target == Target::OtherHost ? QHostAddress("127.0.0.2") : QHostAddress::LocalHost,
            "good");
        if (!other)
            QSKIP("127.0.0.2 is not available as a loopback address here");
        landing = other.get();
        m_home->SetReply(
            kPath, CannedReply::Redirect(Domain(targetScheme, *other).toLatin1() + kNewPath));
        if (target == Target::OtherPortThenRelative) {
            other->SetReply(kNewPath, CannedReply::Redirect(kThirdPath));
            other->SetReply(kThirdPath, CannedReply::Page(TestDataFile("worked_example.html")));
        }
        break;
    case Target::Loop:
        m_home->SetReply(kPath, CannedReply::Redirect(kPath));
        break;
    case Target::Ftp:
        m_home->SetReply(kPath, CannedReply::Redirect("ftp://127.0.0.1/logs/traffic.html"));
        break;
    }

    QVERIFY(m_run->RunQuery());

    if (details.isEmpty()) {
        QCOMPARE(m_run->Evaluated().size(), 1);
        QCOMPARE(m_run->outcomes.size(), 1);
    } else {
        m_run->ExpectOneFailure(details);
    }

    if (certificate != "good") {
        // Refused during the handshake: the login never left the program.
        QVERIFY(m_home->Requests().isEmpty());
        return;
    }
    // In every row with the good certificate, the first request reaches home with the login, over
    // TLS exactly when the domain's scheme is https.
    const ReceivedRequest& first = m_home->Requests().constFirst();
    QCOMPARE(first.overTls, scheme == "https");
    QCOMPARE(first.BasicCredentials(), std::make_optional(std::pair {kLogin, kPassword}));

    switch (target) {
    case Target::Direct:
    case Target::Ftp:
        QCOMPARE(m_home->Requests().size(), 1);
        break;
    case Target::Loop:
        // One first request plus kMaxRedirects follow-ups, each carrying the login.
        QCOMPARE(m_home->Requests().size(), 1 + TransferClient::kMaxRedirects);
        for (const ReceivedRequest& request : m_home->Requests())
            QVERIFY(request.HasHeader("Authorization"));
        break;
    case Target::OtherPortThenRelative:
        QCOMPARE(m_home->Requests().size(), 1);
        QCOMPARE(landing->Requests().size(), 2);
        QCOMPARE(landing->Requests()[0].Path(), kNewPath);
        QCOMPARE(landing->Requests()[1].Path(), kThirdPath);
        for (const ReceivedRequest& request : landing->Requests())
            QVERIFY2(!request.HasHeader("Authorization"), request.Path().constData());
        break;
    default: {
        // SamePort lands on home, which then holds the first request and the redirected one. The
        // other targets receive just one request.
        QCOMPARE(landing->Requests().size(), landing == m_home.get() ? 2 : 1);
        const ReceivedRequest& last = landing->Requests().constLast();
        QCOMPARE(last.Path(), kNewPath);
        QCOMPARE(last.overTls, targetScheme == "https");
        QCOMPARE(last.HasHeader("Authorization"), loginAtTarget);
        if (loginAtTarget)
            QCOMPARE(last.BasicCredentials(), std::make_optional(std::pair {kLogin, kPassword}));
        break;
    }
    }
}

void TransferClientTest::umlautLoginIsRetriedInWindows1252_data()
{
    using Charset = LoopbackHttpServer::CredentialCharset;
    QTest::addColumn<QString>("password"); // typed
    QTest::addColumn<QString>("accepted"); // by the server
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("challenge");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("fills");

    const QString umlauts = QString::fromUtf8("grüße");
    const QByteArray plain = "Basic realm=\"Statistik\"";
    const QByteArray utf8 = "Basic realm=\"Statistik\", charset=\"UTF-8\"";
    // The challenge names UTF-8 and the server accepts UTF-8, so one request is enough.
    QTest::newRow("server takes UTF-8")
        << umlauts << umlauts << int(Charset::Utf8) << utf8 << 1 << true;
    // A plain challenge and a server that takes only Windows-1252: the UTF-8 attempt is refused,
    // and the retry in single-byte form succeeds.
    QTest::newRow("server takes only Windows-1252: one retry")
        << umlauts << umlauts << int(Charset::Cp1252Only) << plain << 2 << true;
    // When the challenge asks for UTF-8, a refusal is final and no retry follows.
    QTest::newRow("challenge asks for UTF-8: no retry")
        << umlauts << umlauts << int(Charset::Cp1252Only) << utf8 << 1 << false;
    // A wrong password with umlauts is retried once and then reported as refused.
    QTest::newRow("wrong umlaut password: one retry only")
        << umlauts << QString::fromUtf8("größe") << int(Charset::Utf8) << plain << 2 << false;
    // A pure ASCII password encodes the same either way, so no retry is made.
    QTest::newRow("wrong ASCII password: no retry")
        << "geheim"
        << "anders" << int(Charset::Utf8) << plain << 1 << false;
}

void TransferClientTest::umlautLoginIsRetriedInWindows1252()
{
    QFETCH(QString, password);
    QFETCH(QString, accepted);
    QFETCH(int, charset);
    QFETCH(QByteArray, challenge);
    QFETCH(int, requests);
    QFETCH(bool, fills);

    m_home->RequireCredentials(kLogin, accepted);
    m_home->SetCredentialCharset(LoopbackHttpServer::CredentialCharset(charset));
    m_home->SetChallenge(challenge);
    m_run->request.domain = Domain("https", *m_home);
    m_run->request.password = password;
    QVERIFY(m_run->RunQuery());

    QCOMPARE(m_home->Requests().size(), requests);
    // The first attempt is sent in UTF-8. toLatin1 gives the retry's bytes, because ü and ß have
    // the same single-byte codes in Windows-1252 and Latin-1.
    QCOMPARE(m_home->Requests()[0].BasicCredentialBytes(), (kLogin + ':' + password).toUtf8());
    if (requests == 2)
        QCOMPARE(
            m_home->Requests()[1].BasicCredentialBytes(), (kLogin + ':' + password).toLatin1());
    if (fills) {
        QCOMPARE(m_run->Evaluated().size(), 1);
        QCOMPARE(m_run->outcomes.size(), 1);
    } else {
        m_run->ExpectOneFailure({"401 – Anmeldung abgelehnt"});
    }
}

// Registered here because hostileAnswersEnd_data uses CannedReply as a column.
Q_DECLARE_METATYPE(CannedReply)

void TransferClientTest::hostileAnswersEnd_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<int>("inactivityMs");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("details");

    CannedReply reply;
    reply.delivery = CannedReply::Delivery::EndlessHeaderLine;
    QTest::newRow("endless header line")
        << reply << 5000 << 60000 << int(TransferClient::HeaderTooLarge) << "Kopf der Antwort";
    // An endless run of 100 Continue heads counts against the same head limit as one endless
    // header line.
    reply.delivery = CannedReply::Delivery::EndlessContinue;
    QTest::newRow("endless 100 Continue")
        << reply << 5000 << 60000 << int(TransferClient::HeaderTooLarge) << "Kopf der Antwort";

    reply = CannedReply::Page(TestDataFile("worked_example.html"));
    // 100 headers of 1000 bytes each, about 100 KB of head in total.
    for (int i = 0; i < 100; ++i)
        reply.headers.append({"X-Fuell-" + QByteArray::number(i), QByteArray(1000, 'f')});
    QTest::newRow("head over the cap")
        << reply << 5000 << 60000 << int(TransferClient::HeaderTooLarge) << "Kopf der Antwort";

    reply = CannedReply::Page(TestDataFile("worked_example.html"));
    reply.delivery = CannedReply::Delivery::Slow;
    // One byte every 200 ms keeps the connection active, so the 1000 ms inactivity time-out never
    // fires; the 1500 ms deadline ends the transfer.
    reply.pieceSize = 1;
    reply.pauseMs = 200;
    QTest::newRow("body trickling byte by byte")
        << reply << 1000 << 1500 << int(TransferClient::DeadlineExceeded) << "Frist";

    // Silence with a 500 ms inactivity time-out ends in TimedOut long before the 60 s deadline.
    reply.delivery = CannedReply::Delivery::Stall;
    QTest::newRow("silence") << reply << 500 << 60000 << int(TransferClient::TimedOut)
                             << "Zeitüberschreitung";
}

void TransferClientTest::hostileAnswersEnd()
{
    QFETCH(CannedReply, reply);
    QFETCH(int, inactivityMs);
    QFETCH(int, deadlineMs);
    QFETCH(int, code);
    QFETCH(QString, details);

    // Each row runs over plain HTTP and over TLS against the same home server, with the outcomes
    // cleared between the two passes.
    for (const QString scheme : {"http", "https"}) {
        m_run->outcomes.clear();
        m_home->SetReply(kPath, reply);
        m_run->request.domain = Domain(scheme, *m_home);
        m_run->query.Transfer().SetRequestTimeout(inactivityMs);
        m_run->query.Transfer().SetDeadline(deadlineMs);
        QVERIFY(m_run->RunQuery());
        m_run->ExpectOneFailure({details});
        QCOMPARE(m_run->query.Transfer().ResponseCode(), code);
        // Nothing lingers: the connection is closed, not just forgotten.
        QTRY_COMPARE_WITH_TIMEOUT(m_home->OpenConnections(), 0, 10000);
    }
}

// An answer that is no HTTP response at all is named as such, not taken for a wrong scheme.
void TransferClientTest::unreadableStatusLineIsNamed_data()
{
    QTest::addColumn<QByteArray>("answer");
    // No status line at all, only a body.
    QTest::newRow("HTTP/0.9, a body without a head")
        << QByteArray("<html><body>Traffic-Auswertung</body></html>\n");
    QTest::newRow("garbage status line") << QByteArray("XYZZY 200 OK\r\n\r\nhallo");
    QTest::newRow("status line of another protocol") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n");
    QTest::newRow("no status number") << QByteArray("HTTP/1.1 abc OK\r\n\r\nhallo");
}

void TransferClientTest::unreadableStatusLineIsNamed()
{
    QFETCH(QByteArray, answer);
    // A server of its own: the loopback server always answers with a proper status line.
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost));
    connect(&raw, &QTcpServer::newConnection, &raw, [&raw, answer] {
        QTcpSocket* socket = raw.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
            // The server answers once, after the first bytes of the request arrive. The property
            // marks the socket, so later readyRead signals write nothing more.
            if (!socket->readAll().isEmpty() && socket->property("answered").isNull()) {
                socket->setProperty("answered", true);
                socket->write(answer);
                socket->disconnectFromHost();
            }
        });
    });
    // The failure message must name this address as the domain was given.
    m_run->request.domain = QStringLiteral("127.0.0.1:%1").arg(raw.serverPort());
    QVERIFY(m_run->RunQuery());
    m_run->ExpectOneFailure(
        {QStringLiteral("Keine gültige HTTP-Antwort von 127.0.0.1:%1").arg(raw.serverPort())});
    // The failure code is InvalidResponse, not a scheme or TLS error.
    QCOMPARE(m_run->query.Transfer().ResponseCode(), int(TransferClient::InvalidResponse));
}

void TransferClientTest::cancelClosesTheConnection()
{
    CannedReply reply;
    // A default reply set to stall: the request arrives and nothing comes back.
    reply.delivery = CannedReply::Delivery::Stall;
    m_home->SetReply(kPath, reply);
    // Over TLS, so the cancel has to close an encrypted connection.
    m_run->request.domain = Domain("https", *m_home);
    m_run->query.StartTrafficQuery(m_run->request);
    // The cancel comes only after home has recorded the request.
    QVERIFY(QTest::qWaitFor([&] { return m_home->Requests().size() == 1; }, 10000));

    m_run->query.CancelTransfer();
    QVERIFY(!m_run->query.StillExecuting());
    QTRY_COMPARE_WITH_TIMEOUT(m_home->OpenConnections(), 0, 5000);
    // Cancelling produces no outcome at all.
    QVERIFY(m_run->outcomes.isEmpty());
}

QUORVANE_TEST_MAIN(TransferClientTest, QCoreApplication)
#include "test_transfer_client.moc"
