#include "core/history/history_sample.h"
#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/ini_location.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_store.h"
#include "store/history_store.h"
#include "support/isolated_home.h"
#include "support/keyring_session.h"
#include "support/loopback_http_proxy.h"
#include "support/loopback_http_server.h"
#include "support/statistics_tools.h"
#include "support/test_files.h"
#include "support/version_line.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kProgram = QStringLiteral(QUORVANE_CHECK_PROGRAM);
const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim-Pw7");
const QByteArray kPath = "/logs/traffic.html";

// The checks' clock and zone: noon in Berlin on 16 December 2026, exactly half of the month,
// so that the forecast by the day of the month is twice the current value.
const QDateTime kNow(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC);
const QString kZone = QStringLiteral("Europe/Berlin");

// The data folder (XDG_DATA_HOME) of the checks of the running case, fresh for each.
QString s_dataHome;

QString HistoryPath(const QString& dataHome = s_dataHome)
{
    return dataHome + QStringLiteral("/quorvane/history.sqlite");
}

HistoryClock FixedClock(const QDateTime& now = kNow)
{
    return [now] { return now; };
}

// The samples of the domain, read as the window would read them.
HistorySamples StoredSamples(const QString& domain, const QString& dataHome = s_dataHome)
{
    if (!QFileInfo::exists(HistoryPath(dataHome)))
        return {};
    HistoryStore store(HistoryPath(dataHome), FixedClock());
    return store.ReadSamples(HistoryDomain(domain)).samples;
}

struct CheckRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A statistics page whose current month has the given traffic cell.
QByteArray StatisticsPage(const QByteArray& current, const QByteArray& label = "Dezember 2026")
{
    return "<html><body><h1>Traffic-Auswertung</h1><table>"
           "<tr><th colspan=\"2\">Traffic</th></tr><tr><th>Monat</th><th>MB</th></tr>"
           "<tr><td>"
        + label + "</td><td>" + current
        + " MB</td></tr>"
          "<tr><td>November 2026</td><td>17,5 MB</td></tr></table></body></html>";
}

// The worked example with its newest month the clock's, so that the forecast applies to it.
QByteArray WorkedPage()
{
    return TestDataFile(QStringLiteral("worked_example.html"))
        .replace("Juni 2004", "Dezember 2026");
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The environment of a cron job on a server: no display, no session bus, no proxy from the
// environment.
QProcessEnvironment HeadlessEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
            "XDG_RUNTIME_DIR", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
            "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY", "QUORVANE_PASSWORD"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TZ"), kZone);
    environment.insert(QStringLiteral("QUORVANE_CHECK_NOW"), kNow.toString(Qt::ISODate));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), s_dataHome);
    return environment;
}

// The folder and everything below it, with size and time of change.
QStringList Snapshot(const QString& folder)
{
    const QFileInfo self(folder);
    QStringList entries {
        folder + QLatin1Char(' ') + QString::number(self.lastModified().toMSecsSinceEpoch())};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << info.filePath() + QLatin1Char(' ') + QString::number(info.size())
                + QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

// Prometheus text format, read strictly: HELP and TYPE once per metric and before its
// samples, samples with the one label domain. Gives value per metric, and the label value.
struct PrometheusSamples
{
    QMap<QString, double> values;
    QString domain;
    QString error;
};

PrometheusSamples ParsePrometheus(const QString& text)
{
    static const QRegularExpression help(
        QStringLiteral(R"(^# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) \S.*$)"));
    static const QRegularExpression type(
        QStringLiteral(R"(^# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) gauge$)"));
    static const QRegularExpression sample(QStringLiteral(
        R"re(^([a-zA-Z_:][a-zA-Z0-9_:]*)\{domain="((?:[^"\\\n]|\\[\\"n])*)"\} (\S+)$)re"));
    PrometheusSamples parsed;
    if (!text.endsWith(QLatin1Char('\n'))) {
        parsed.error = QStringLiteral("no final line feed");
        return parsed;
    }
    QSet<QString> helped;
    QSet<QString> typed;
    for (const QString& line : text.chopped(1).split(QLatin1Char('\n'))) {
        QRegularExpressionMatch match;
        if ((match = help.match(line)).hasMatch()) {
            if (helped.contains(match.captured(1)) || typed.contains(match.captured(1)))
                parsed.error = QStringLiteral("HELP out of order: ") + line;
            helped.insert(match.captured(1));
        } else if ((match = type.match(line)).hasMatch()) {
            if (typed.contains(match.captured(1)) || parsed.values.contains(match.captured(1)))
                parsed.error = QStringLiteral("TYPE out of order: ") + line;
            typed.insert(match.captured(1));
        } else if ((match = sample.match(line)).hasMatch()) {
            bool ok = false;
            const double value = match.captured(3).toDouble(&ok);
            if (!ok || !typed.contains(match.captured(1))
                || parsed.values.contains(match.captured(1)))
                parsed.error = QStringLiteral("bad sample: ") + line;
            parsed.values.insert(match.captured(1), value);
            // The pattern allows only the three escapes, each a backslash and one character.
            const QString escaped = match.captured(2);
            QString domain;
            for (qsizetype i = 0; i < escaped.size(); ++i) {
                if (escaped[i] == QLatin1Char('\\')) {
                    const QChar next = escaped[++i];
                    domain += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
                } else {
                    domain += escaped[i];
                }
            }
            parsed.domain = domain;
        } else {
            parsed.error = QStringLiteral("not a line of the format: ") + line;
        }
        if (!parsed.error.isEmpty())
            break;
    }
    return parsed;
}

// Runs a checker on the output; empty when it took the output, else what it said.
QString Refusal(const QString& program, const QStringList& arguments, const QString& output)
{
    QProcess checker;
    checker.start(program, arguments);
    if (!checker.waitForStarted(30000))
        return program + QStringLiteral(" does not start (scripts/install-deps.sh installs it)");
    checker.write(output.toUtf8());
    checker.closeWriteChannel();
    if (!checker.waitForFinished(60000))
        return program + QStringLiteral(" does not end");
    if (checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0)
        return {};
    return QString::fromUtf8(checker.readAllStandardError() + checker.readAllStandardOutput())
        + QStringLiteral("\n---\n") + output.left(2000);
}

// The JSON object or the plugin line, read by a strict parser against the documented schema.
QString StrictRefusal(const QString& mode, const QString& output)
{
    return Refusal(
        QStringLiteral(QUORVANE_PYTHON), {QStringLiteral(QUORVANE_STRICT_OUTPUT), mode}, output);
}

// Prometheus' own linter, as the textfile collector's users run it.
QString PromtoolRefusal(const QString& output)
{
    return Refusal(
        QStringLiteral("promtool"), {QStringLiteral("check"), QStringLiteral("metrics")}, output);
}

// A statistics page in UTF-16, which can carry any code unit, a lone surrogate too.
QByteArray Utf16Page(const QString& label)
{
    const QString page
        = QStringLiteral("<html><body><h1>Traffic-Auswertung</h1><table>"
                         "<tr><th colspan=\"2\">Traffic</th></tr><tr><th>Monat</th><th>MB</th></tr>"
                         "<tr><td>%1</td><td>1.234,56 MB</td></tr>"
                         "<tr><td>November 2026</td><td>17,5 MB</td></tr></table></body></html>")
              .arg(label);
    return QByteArray(reinterpret_cast<const char*>(page.utf16()), page.size() * 2);
}

} // namespace

class QuorvaneCheckTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pluginLines_data();
    void pluginLines();
    void unknownCarriesTheCause_data();
    void unknownCarriesTheCause();
    void ownWordsAreNeverMasked_data();
    void ownWordsAreNeverMasked();
    void jsonReadsBack();
    void generatedPagesAtTheirAddress_data();
    void generatedPagesAtTheirAddress();
    void refusedAddresses_data();
    void refusedAddresses();
    void verboseNamesTheFormatsTried();
    void prometheusReadsBack();
    void hostileLabelsReachNoConsumer_data();
    void hostileLabelsReachNoConsumer();
    void verboseTellsWithoutThePassword();
    void verboseTellsWhichIniAndWhy_data();
    void verboseTellsWhichIniAndWhy();
    void passwordFileMustBePrivate_data();
    void passwordFileMustBePrivate();
    void storedSettingsAreOnlyRead();
    void iniOptionAndPasswordSources();
    void passwordIsRefusedOnTheCommandLine();
    void passwordFromTheKeyring_data();
    void passwordFromTheKeyring();
    void keyringModuleMissing();
    void storedProxyRuleApplies();
    void historyKeepsEachCheck_data();
    void historyKeepsEachCheck();
    void historyListing();
    void longLabelsStayBounded();
    void forecastInEveryOutput_data();
    void forecastInEveryOutput();
    void forecastThresholdsRaiseTheState_data();
    void forecastThresholdsRaiseTheState();
    void brokenHistoryChangesNothing_data();
    void brokenHistoryChangesNothing();
    void checksWriteTheHistoryAtOnce();
    void helpAndVersion();
    void linksNoGuiLibrary();

private:
    CheckRun Run(const QStringList& arguments,
        const QProcessEnvironment& environment = HeadlessEnvironment(),
        const QString& program = kProgram);
    // Settings from the command line, the password from a file.
    QStringList Options(const QString& limit, const QString& domain = {});
    void WriteIni(const QString& path, const QString& limit);

    std::unique_ptr<LoopbackHttpServer> m_server;
    QTemporaryDir m_dir;
    QString m_passwordFile;
};

void QuorvaneCheckTest::initTestCase()
{
    QVERIFY(QFileInfo(kProgram).isExecutable());
    QVERIFY(m_dir.isValid());
    m_passwordFile = m_dir.filePath(QStringLiteral("password"));
    QFile file(m_passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPassword.toUtf8() + "\n");
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

void QuorvaneCheckTest::init()
{
    static int s_case = 0;
    s_dataHome = m_dir.filePath(QStringLiteral("data-%1").arg(++s_case));
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->Listen());
    m_server->RequireCredentials(kLogin, kPassword);
    m_server->SetReply(kPath, CannedReply::Page(WorkedPage()));
}

void QuorvaneCheckTest::cleanup()
{
    m_server.reset();
    // The per-user store of this test's home: a proxy stored by one case stays with it.
    QFile::remove(QDir::homePath() + QStringLiteral("/.config/Velmorin Software/Quorvane.conf"));
}

CheckRun QuorvaneCheckTest::Run(
    const QStringList& arguments, const QProcessEnvironment& environment, const QString& program)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The server lives in this process, so the wait keeps its event loop turning.
    process.start(program, arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    CheckRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList QuorvaneCheckTest::Options(const QString& limit, const QString& domain)
{
    return {QStringLiteral("-H"), domain.isEmpty() ? m_server->Authority() : domain,
        QStringLiteral("-l"), kLogin, QStringLiteral("--limit"), limit,
        QStringLiteral("--password-file"), m_passwordFile};
}

void QuorvaneCheckTest::WriteIni(const QString& path, const QString& limit)
{
    const QStringList values {m_server->Authority(), limit, kLogin, kPassword};
    for (int i = 0; i < values.size(); ++i)
        WriteIniValue(kIniSection, QString::number(i), ScrambleText(values[i], true), path);
}

void QuorvaneCheckTest::pluginLines_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("thresholds");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    const QByteArray worked = WorkedPage();
    QTest::newRow("above 90 %")
        << worked << "1300" << QStringList() << 1
        << "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) "
           "| traffic=1234.56MB;1170;1300;0 limit=1300MB forecast=2469.12MB;;;0";
    QTest::newRow("below 90 %")
        << worked << "1372" << QStringList() << 0
        << "QUORVANE OK - dezember 2026: 1234.56 MB of 1372 MB (89.98 %) "
           "| traffic=1234.56MB;1234.8;1372;0 limit=1372MB forecast=2469.12MB;;;0";
    QTest::newRow("above 100 %")
        << worked << "1200" << QStringList() << 2
        << "QUORVANE CRITICAL - dezember 2026: 1234.56 MB of 1200 MB "
           "(102.9 %) | traffic=1234.56MB;1080;1200;0 limit=1200MB forecast=2469.12MB;;;0";
    // The window's threshold: exactly 90 % is no warning, the least bit more is.
    QTest::newRow("exactly 90 %") << StatisticsPage("900") << "1000" << QStringList() << 0
                                  << "QUORVANE OK - dezember 2026: 900 MB of 1000 MB (90.0 %) "
                                     "| traffic=900MB;900;1000;0 limit=1000MB forecast=1800MB;;;0";
    // The shown percentage stands on the same side of a threshold as the traffic.
    QTest::newRow("just above 90 %")
        << StatisticsPage("900,01") << "1000" << QStringList() << 1
        << "QUORVANE WARNING - dezember 2026: 900.01 MB of 1000 MB (90.001 %) "
           "| traffic=900.01MB;900;1000;0 limit=1000MB forecast=1800.02MB;;;0";
    QTest::newRow("94.97 % next to -c 95")
        << StatisticsPage("1.234,61") << "1300" << QStringList {"-c", "95"} << 1
        << "QUORVANE WARNING - dezember 2026: 1234.61 MB of 1300 MB (94.97 %) "
           "| traffic=1234.61MB;1170;1235;0 limit=1300MB forecast=2469.22MB;;;0";
    // The range syntax of the Monitoring Plugins, in the performance data in MB.
    QTest::newRow("ranges")
        << worked << "1300" << QStringList {"-w", "@90:100", "-c", "~:200"} << 1
        << "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) "
           "| traffic=1234.56MB;@1170:1300;~:2600;0 limit=1300MB forecast=2469.12MB;;;0";
    QTest::newRow("below a lower end")
        << worked << "1300" << QStringList {"--warning=1300MB:", "--critical", "1000MB:"} << 1
        << "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) "
           "| traffic=1234.56MB;1300:;1000:;0 limit=1300MB forecast=2469.12MB;;;0";
    QTest::newRow("never alerts")
        << worked << "1000" << QStringList {"-w", "~:", "-c", "~:"} << 0
        << "QUORVANE OK - dezember 2026: 1234.56 MB of 1000 MB (123.5 %) "
           "| traffic=1234.56MB;~:;~:;0 limit=1000MB forecast=2469.12MB;;;0";
    QTest::newRow("exactly 100 %")
        << StatisticsPage("1.000") << "1000" << QStringList() << 1
        << "QUORVANE WARNING - dezember 2026: 1000 MB of 1000 MB "
           "(100.0 %) | traffic=1000MB;900;1000;0 limit=1000MB forecast=2000MB;;;0";
    QTest::newRow("thresholds in MB")
        << worked << "1300" << QStringList {"-w", "1000MB", "--critical=1234.56mb"} << 1
        << "QUORVANE WARNING - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) "
           "| traffic=1234.56MB;1000;1234.56;0 limit=1300MB forecast=2469.12MB;;;0";
    QTest::newRow("thresholds in per cent")
        << worked << "1300" << QStringList {"-w", "50", "-c", "94.9%"} << 2
        << "QUORVANE CRITICAL - dezember 2026: 1234.56 MB of 1300 MB (95.0 %) "
           "| traffic=1234.56MB;650;1233.7;0 limit=1300MB forecast=2469.12MB;;;0";
    // A "|" would start the performance data in the middle of the status text.
    QTest::newRow("bar in the month label")
        << StatisticsPage("12", "Dezember | 2026") << "1000" << QStringList() << 0
        << "QUORVANE OK - dezember / 2026: 12 MB of 1000 MB (1.2 %) "
           "| traffic=12MB;900;1000;0 limit=1000MB forecast=24MB;;;0";
    QTest::newRow("limit 0") << StatisticsPage("12") << "0" << QStringList() << 2
                             << "QUORVANE CRITICAL - dezember 2026: 12 MB of 0 MB "
                                "| traffic=12MB;0;0;0 limit=0MB forecast=24MB;;;0";
}

void QuorvaneCheckTest::pluginLines()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, limit);
    QFETCH(QStringList, thresholds);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    m_server->SetReply(kPath, CannedReply::Page(page));

    const CheckRun run = Run(Options(limit) + thresholds);
    QCOMPARE(run.out, line + QLatin1Char('\n'));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, QString());
    const QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

void QuorvaneCheckTest::unknownCarriesTheCause_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("cause");
    QTest::newRow("401") << "401"
                         << "HTTP-Status 401 (Anmeldung abgelehnt";
    QTest::newRow("404") << "404"
                         << "HTTP-Status 404";
    QTest::newRow("500") << "500"
                         << "HTTP-Status 500 (Fehler des Servers)";
    QTest::newRow("refused") << "refused"
                             << "Verbindung abgelehnt";
    QTest::newRow("time-out") << "time-out"
                              << "Zeitüberschreitung";
    QTest::newRow("not a statistics page") << "login page"
                                           << "Keine Statistikseite";
    QTest::newRow("invalid domain") << "bad domain"
                                    << "Ungültige Adresse: Der Domain-Name";
    QTest::newRow("no HTTP answer") << "HTTP/0.9"
                                    << "Keine gültige HTTP-Antwort von 127.0.0.1:";
}

void QuorvaneCheckTest::unknownCarriesTheCause()
{
    QFETCH(QString, failure);
    QFETCH(QString, cause);
    QString domain;
    QStringList extra;
    if (failure == QLatin1String("401"))
        m_server->RequireCredentials(kLogin, QStringLiteral("anders"));
    else if (failure == QLatin1String("404"))
        m_server->SetReply(kPath, CannedReply::Status(404, "Not Found", "<html>weg</html>"));
    else if (failure == QLatin1String("500"))
        m_server->SetReply(kPath, CannedReply::Status(500, "Internal Server Error"));
    else if (failure == QLatin1String("refused"))
        domain = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());
    else if (failure == QLatin1String("time-out")) {
        CannedReply stall;
        stall.delivery = CannedReply::Delivery::Stall;
        m_server->SetReply(kPath, stall);
        extra = QStringList {QStringLiteral("-t"), QStringLiteral("1")};
    } else if (failure == QLatin1String("login page"))
        m_server->SetReply(
            kPath, CannedReply::Page(TestDataFile(QStringLiteral("login_page.html"))));
    else if (failure == QLatin1String("bad domain"))
        domain = QStringLiteral("beispiel.de/pfad");
    QTcpServer raw;
    if (failure == QLatin1String("HTTP/0.9")) {
        // A body without status line and head.
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        connect(&raw, &QTcpServer::newConnection, &raw, [&raw] {
            QTcpSocket* socket = raw.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("<html>Traffic-Auswertung</html>\n");
                socket->disconnectFromHost();
            });
        });
        domain = QStringLiteral("127.0.0.1:%1").arg(raw.serverPort());
    }

    const CheckRun run = Run(Options(QStringLiteral("1300"), domain) + extra);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(
        run.out.startsWith(QStringLiteral("QUORVANE UNKNOWN - ") + cause), qPrintable(run.out));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
    QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const CheckRun json = Run(Options(QStringLiteral("1300"), domain) + extra << "--json");
    QCOMPARE(json.exitCode, 3);
    refusal = StrictRefusal(QStringLiteral("json"), json.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

void QuorvaneCheckTest::ownWordsAreNeverMasked_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("location"); // of a redirect; empty: the login is refused
    QTest::addColumn<QString>("line");
    const QString refused = QString::fromUtf8("QUORVANE UNKNOWN - HTTP-Status 401 (Anmeldung "
                                              "abgelehnt: Login oder Passwort falsch)\n");
    // Each occurs in the check's own words for a refused login.
    for (const char* password : {"a", "e", "401", "falsch", "Login"})
        QTest::newRow(password) << QString::fromUtf8(password) << QByteArray() << refused;
    const QString leftOut = QString::fromUtf8(
        "QUORVANE UNKNOWN - Weiterleitung abgelehnt: Weiterleitung auf eine nicht erlaubte "
        "Adresse abgelehnt: [Text des Servers ausgelassen: er enthält das Passwort]\n");
    QTest::newRow("echo percent-encoded")
        << QStringLiteral("S3cr3t Pa55!") << QByteArray("ftp://127.0.0.1/?pw=S3cr3t%20Pa55%21")
        << leftOut;
    QTest::newRow("echo in other case")
        << QStringLiteral("S3cr3t Pa55!") << QByteArray("ftp://127.0.0.1/S3CR3T+PA55!") << leftOut;
}

void QuorvaneCheckTest::ownWordsAreNeverMasked()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, location);
    QFETCH(QString, line);
    if (!location.isEmpty()) {
        m_server->RequireCredentials(kLogin, password);
        m_server->SetReply(kPath, CannedReply::Redirect(location));
    }
    const QString passwordFile = m_dir.filePath(QStringLiteral("password-row"));
    QFile file(passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(password.toUtf8() + "\n");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QStringList options = Options(QStringLiteral("1300"));
    options.last() = passwordFile;

    const CheckRun run = Run(options);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, line);
}

void QuorvaneCheckTest::jsonReadsBack()
{
    CheckRun run = Run(Options(QStringLiteral("1300")) << QStringLiteral("--json"));
    QCOMPARE(run.exitCode, 1);
    QString refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QJsonParseError error;
    QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(object.value("version").toInt(), 1);
    QCOMPARE(object.value("domain").toString(), m_server->Authority());
    const QJsonArray months = object.value("months").toArray();
    QCOMPARE(months.size(), 3);
    const QStringList labels {"april 2004", "mai 2004", "dezember 2026"};
    const QList<double> megabytes {12, 987, 1234.56};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(months[i].toObject().value("label").toString(), labels[i]);
        QCOMPARE(months[i].toObject().value("megabytes").toDouble(), megabytes[i]);
    }
    QCOMPARE(object.value("current").toDouble(), 1234.56);
    QCOMPARE(object.value("limit").toDouble(), 1300.0);
    QCOMPARE(object.value("percent").toDouble(), 95.0);
    QCOMPARE(object.value("state").toString(), QStringLiteral("WARNING"));
    const QJsonObject warning = object.value("warning").toObject();
    QCOMPARE(warning.value("start").toDouble(-1), 0.0);
    QCOMPARE(warning.value("end").toDouble(), 1170.0);
    QCOMPARE(warning.value("inside").toBool(true), false);
    QCOMPARE(object.value("critical").toObject().value("end").toDouble(), 1300.0);
    QCOMPARE(object.value("forecast_bytes").toDouble(), 2469120000.0);
    QVERIFY(object.value("cause").isNull());

    run = Run(Options(QStringLiteral("1300"))
        << QStringLiteral("-w") << QStringLiteral("~:") << QStringLiteral("-c")
        << QStringLiteral("@1000MB:") << QStringLiteral("--json"));
    QCOMPARE(run.exitCode, 2);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QVERIFY(object.value("warning").toObject().value("start").isNull());
    QVERIFY(object.value("warning").toObject().value("end").isNull());
    QCOMPARE(object.value("critical").toObject().value("start").toDouble(), 1000.0);
    QVERIFY(object.value("critical").toObject().value("end").isNull());
    QCOMPARE(object.value("critical").toObject().value("inside").toBool(), true);

    m_server->SetReply(kPath, CannedReply::Status(404, "Not Found"));
    run = Run(Options(QStringLiteral("1300")) << QStringLiteral("--json"));
    QCOMPARE(run.exitCode, 3);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    object = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(object.value("state").toString(), QStringLiteral("UNKNOWN"));
    QVERIFY(object.value("cause").toString().startsWith(QStringLiteral("HTTP-Status 404")));
    QVERIFY(object.value("months").toArray().isEmpty());
    QVERIFY(object.value("current").isNull() && object.value("percent").isNull());
    QVERIFY(object.value("warning").isNull() && object.value("critical").isNull());
    QVERIFY(object.value("forecast_bytes").isNull());
    QCOMPARE(object.value("limit").toDouble(), 1300.0);

    // A wrong command line is UNKNOWN in JSON too, in the same schema.
    run = Run({QStringLiteral("--json"), QStringLiteral("-w"), QStringLiteral("viel")});
    QCOMPARE(run.exitCode, 3);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

// In base units, as Prometheus names them: 1 MB is 1,000,000 bytes, as everywhere in the
// program and its README (MiB is the binary unit).
void QuorvaneCheckTest::generatedPagesAtTheirAddress_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("months");

    QTest::newRow("Webalizer") << "webalizer" << QByteArray("/webalizer/") << "Feb 2020" << 4;
    QTest::newRow("AWStats, German")
        << "awstats-de" << QByteArray("/awstats/awstats.pl?config=www.example.org") << "Feb 2020"
        << 2;
    QTest::newRow("AWStats, English")
        << "awstats-en" << QByteArray("/stats/awstats.en.html") << "Feb 2020" << 2;
}

void QuorvaneCheckTest::generatedPagesAtTheirAddress()
{
    QFETCH(QString, tool);
    QFETCH(QByteArray, target);
    QFETCH(QString, label);
    QFETCH(int, months);
    if (WebalizerProgram().isEmpty() || AwstatsProgram().isEmpty())
        QSKIP("webalizer or awstats is not installed (scripts/install-deps.sh brings them)");
    QTemporaryDir toolDir;
    QVERIFY(!WriteAccessLog(toolDir.path()).isEmpty());
    QString error;
    const QString page = tool == u"webalizer"
        ? RunWebalizer(toolDir.path(), &error)
        : RunAwstats(toolDir.path(), tool.mid(8), 2020, 2, &error);
    QVERIFY2(!page.isEmpty(), qPrintable(error));
    const QByteArray path
        = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    m_server->SetReply(path, CannedReply::Page(FileBytes(page)));

    // February 2020 as logged; the tools round to whole kB (Webalizer) or to two decimals of
    // the unit (AWStats: "2x.xx MB").
    const double logged = double(LoggedMonths().constLast().bytes) / 1e6;
    const double tolerance = tool == u"webalizer" ? 0.001 : 0.0053 * 1.048576 + 0.001;
    // A limit the month exceeds by a few per cent of its 90 %.
    const QString limit = QString::number(std::round(logged / 0.93));
    const QString address = "http://" + m_server->Authority() + QString::fromLatin1(target);
    // The check's clock in the month the log ends in, which the pages show as running.
    QProcessEnvironment inFebruary = HeadlessEnvironment();
    inFebruary.insert(QStringLiteral("QUORVANE_CHECK_NOW"), QStringLiteral("2020-02-15T12:00:00Z"));

    CheckRun run = Run(Options(limit, address), inFebruary);
    QCOMPARE(run.exitCode, 1);
    static const QRegularExpression line(QStringLiteral(
        R"(^QUORVANE WARNING - (.+): ([0-9.]+) MB of (\d+) MB \(([0-9.]+) %\) \| traffic=([0-9.]+)MB;([0-9.]+);(\d+);0 limit=(\d+)MB forecast=([0-9.]+)MB;;;0\n$)"));
    const QRegularExpressionMatch match = line.match(run.out);
    QVERIFY2(match.hasMatch(), qPrintable(run.out + run.err));
    QCOMPARE(match.captured(1), label);
    QVERIFY2(std::abs(match.captured(2).toDouble() - logged) <= tolerance, qPrintable(run.out));
    QCOMPARE(match.captured(5), match.captured(2));
    QCOMPARE(match.captured(7), limit);
    QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    // The address as written, with its query, and the credentials went to it.
    const ReceivedRequest request = m_server->Requests().constLast();
    QCOMPARE(request.target, target);
    QCOMPARE(request.BasicCredentials(), std::make_optional(std::make_pair(kLogin, kPassword)));

    run = Run(Options(limit, address) << QStringLiteral("--json"), inFebruary);
    QCOMPARE(run.exitCode, 1);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray read = object.value("months").toArray();
    QCOMPARE(read.size(), months);
    QCOMPARE(read.last().toObject().value("label").toString(), label);
    QCOMPARE(
        object.value("current").toDouble(), read.last().toObject().value("megabytes").toDouble());
    QCOMPARE(object.value("state").toString(), QStringLiteral("WARNING"));
    // Oldest first, whatever order the page lists them in.
    QCOMPARE(read.first().toObject().value("label").toString(),
        months == 4 ? QStringLiteral("Nov 2019") : QStringLiteral("Jan 2020"));
}

void QuorvaneCheckTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("message");

    QTest::newRow("user part") << "https://kunde:geheim@127.0.0.1/stats/"
                               << "Benutzernamen";
    QTest::newRow("fragment") << "http://127.0.0.1/stats/#monat"
                              << "Anker";
    QTest::newRow("other scheme") << "ftp://127.0.0.1/stats/"
                                  << "„ftp://“";
}

void QuorvaneCheckTest::refusedAddresses()
{
    QFETCH(QString, domain);
    QFETCH(QString, message);
    const CheckRun run = Run(Options(QStringLiteral("1300"), domain));
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.startsWith(QStringLiteral("QUORVANE UNKNOWN - ")), qPrintable(run.out));
    QVERIFY2(run.out.contains(message), qPrintable(run.out));
    QVERIFY(!run.out.contains(QStringLiteral("geheim")));
    QVERIFY(m_server->Requests().isEmpty());

    // The same text in the INI.
    const QString ini = m_dir.filePath(QStringLiteral("refused.ini"));
    QFile::remove(ini);
    const QStringList values {domain, QStringLiteral("1300"), kLogin, kPassword};
    for (int i = 0; i < values.size(); ++i)
        WriteIniValue(kIniSection, QString::number(i), ScrambleText(values[i], true), ini);
    const CheckRun fromIni = Run({QStringLiteral("--ini"), ini});
    QCOMPARE(fromIni.exitCode, 3);
    QVERIFY2(fromIni.out.contains(message), qPrintable(fromIni.out));
    QVERIFY(m_server->Requests().isEmpty());
}

void QuorvaneCheckTest::verboseNamesTheFormatsTried()
{
    m_server->SetReply(kPath, CannedReply::Page(TestDataFile(QStringLiteral("login_page.html"))));
    const CheckRun run = Run(Options(QStringLiteral("1300")) << QStringLiteral("-v"));
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("Auswertung: Die Seite enthält keine Web-Statistik")),
        qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("Versuchte Formate: Traffic-Auswertung, Webalizer, "
                                             "AWStats.")),
        qPrintable(run.out));
}

void QuorvaneCheckTest::prometheusReadsBack()
{
    CheckRun run = Run(Options(QStringLiteral("1300")) << QStringLiteral("--prometheus"));
    QCOMPARE(run.exitCode, 1);
    QString refusal = PromtoolRefusal(run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    PrometheusSamples samples = ParsePrometheus(run.out);
    QVERIFY2(samples.error.isEmpty(), qPrintable(samples.error + "\n" + run.out));
    QCOMPARE(samples.domain, m_server->Authority());
    QVERIFY2(run.out.contains(QStringLiteral("} 1234560000\n")), qPrintable(run.out));
    QCOMPARE(samples.values.value("quorvane_traffic_bytes"), 1234560000.0);
    QCOMPARE(samples.values.value("quorvane_limit_bytes"), 1300000000.0);
    QCOMPARE(samples.values.value("quorvane_check_success", -1), 1.0);
    QCOMPARE(samples.values.value("quorvane_forecast_bytes"), 2469120000.0);
    QCOMPARE(samples.values.size(), 4);

    run = Run(Options(QStringLiteral("1300"), QStringLiteral("127.0.0.1:%1").arg(ClosedPort()))
        << QStringLiteral("--prometheus"));
    QCOMPARE(run.exitCode, 3);
    refusal = PromtoolRefusal(run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    samples = ParsePrometheus(run.out);
    QVERIFY2(samples.error.isEmpty(), qPrintable(samples.error + "\n" + run.out));
    QCOMPARE(samples.values.value("quorvane_check_success", -1), 0.0);
    QVERIFY(!samples.values.contains("quorvane_traffic_bytes"));
    QVERIFY(!samples.values.contains("quorvane_forecast_bytes"));

    // Whatever the domain field holds comes back from the label as written: quotes and
    // backslashes are escaped, a "|" needs nothing, and a line break, which no consumer takes
    // in a label, arrives as a blank.
    const QString hostile = QStringLiteral("bei\"spiel\\de|x\ny\\n\\\"");
    run = Run(Options(QStringLiteral("1300"), hostile) << QStringLiteral("--prometheus"));
    QCOMPARE(run.exitCode, 3);
    samples = ParsePrometheus(run.out);
    QVERIFY2(samples.error.isEmpty(), qPrintable(samples.error + "\n" + run.out));
    QCOMPARE(samples.domain, QString(hostile).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QCOMPARE(samples.values.value("quorvane_check_success", -1), 0.0);
}

// A page label that no consumer can take (control characters, line separators, a lone
// surrogate, a megabyte of text) reaches every output made safe.
void QuorvaneCheckTest::hostileLabelsReachNoConsumer_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString replacement(QChar(0xFFFD));
    QTest::newRow("control characters")
        << QString::fromUtf16(u"Dez\x1b[2J\vem\fber\x01 2026")
        << "dez" + replacement + "[2j em ber" + replacement + " 2026";
    QTest::newRow("line separators")
        << QString::fromUtf16(u"Dez\u0085em\u2028ber\u2029 2026") << "dez em ber  2026";
    QTest::newRow("lone surrogate")
        << QStringLiteral("Dez") + QChar(0xD800) + QStringLiteral("ember 2026")
        << "dez" + replacement + "ember 2026";
    // Qt's JSON writer left a high surrogate at the end as bytes that jq refuses (exit 4),
    // and a low one at the start as an escape that strict parsers refuse.
    QTest::newRow("lone high surrogate at the end")
        << QStringLiteral("Dezember 2026") + QChar(0xD800) << "dezember 2026" + replacement;
    QTest::newRow("lone low surrogate at the start")
        << QChar(0xDC00) + QStringLiteral("Dezember 2026") << replacement + "dezember 2026";
    QTest::newRow("a bar would start the performance data")
        << QStringLiteral("Dez | x=1MB") << "dez / x=1mb";
    QTest::newRow("a megabyte of label")
        << QString(1024 * 1024, QLatin1Char('x')) << QString(63, QLatin1Char('x')) + QChar(0x2026);
}

void QuorvaneCheckTest::hostileLabelsReachNoConsumer()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    m_server->SetReply(kPath, CannedReply::Page(Utf16Page(label), "text/html; charset=utf-16le"));

    const CheckRun plugin = Run(Options(QStringLiteral("1300")));
    QCOMPARE(plugin.exitCode, 1);
    QString refusal = StrictRefusal(QStringLiteral("plugin"), plugin.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(plugin.out.startsWith(
                 QStringLiteral("QUORVANE WARNING - ") + shown + QStringLiteral(": 1234.56 MB")),
        qPrintable(plugin.out.left(300)));

    const CheckRun json = Run(Options(QStringLiteral("1300")) << QStringLiteral("--json"));
    QCOMPARE(json.exitCode, 1);
    refusal = StrictRefusal(QStringLiteral("json"), json.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QJsonArray months = QJsonDocument::fromJson(json.out.toUtf8())
                                  .object()
                                  .value(QStringLiteral("months"))
                                  .toArray();
    QCOMPARE(months.size(), 2);
    // Oldest first, although the page lists the current month first.
    QCOMPARE(months[0].toObject().value("label").toString(), QStringLiteral("november 2026"));
    QCOMPARE(months[1].toObject().value("label").toString(),
        shown.replace(QLatin1Char('/'), QLatin1Char('|')));

    const CheckRun prometheus
        = Run(Options(QStringLiteral("1300")) << QStringLiteral("--prometheus"));
    QCOMPARE(prometheus.exitCode, 1);
    refusal = PromtoolRefusal(prometheus.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

// -v tells the chosen settings, the request and the cause chain, and never the password,
// not even where the server echoes it.
void QuorvaneCheckTest::verboseTellsWithoutThePassword()
{
    const QString ini = m_dir.filePath(QStringLiteral("verbose.ini"));
    WriteIni(ini, QStringLiteral("1300"));
    CheckRun run = Run({QStringLiteral("--ini"), ini, QStringLiteral("-v")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.startsWith(QStringLiteral("QUORVANE WARNING - dezember 2026")),
        qPrintable(run.out));
    QVERIFY2(run.out.count(QLatin1Char('\n')) >= 3, qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("INI-Datei ") + ini), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("GET http://%1/logs/traffic.html als Login kunde")
                                  .arg(m_server->Authority())),
        qPrintable(run.out));
    QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    // A refused login whose answer echoes the password; JSON keeps standard output whole.
    m_server->RequireCredentials(kLogin, QStringLiteral("anders"));
    m_server->SetChallenge("Basic realm=\"" + kPassword.toUtf8() + "\"");
    m_server->SetReply(kPath, CannedReply::Status(401, "Unauthorized " + kPassword.toUtf8()));
    run = Run(Options(QStringLiteral("1300")) << QStringLiteral("-vv") << QStringLiteral("--json"));
    QCOMPARE(run.exitCode, 3);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(run.err.contains(QStringLiteral("Passwort aus der Datei ") + m_passwordFile),
        qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("HTTP-Status 401")), qPrintable(run.err));
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
}

// Without options -v names the INI the check chose by the window's rule and why: the file
// beside the program, the user's own in the configuration folder, or the user's own over a
// shared one; and a file beside the program that was passed over, with the reason the window
// shows in its status line.
void QuorvaneCheckTest::verboseTellsWhichIniAndWhy_data()
{
    QTest::addColumn<int>("besideMode"); // -1: no file beside the program, -2: a link to one
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("limitOnlyInOwn"); // the user's own INI holds only a changed limit
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("lines"); // "<beside>" and "<own>" stand for the two paths

    QTest::newRow("own INI beside the program")
        << 0600 << 0755 << false << "1300"
        << QStringList {"Einstellungen aus der INI-Datei <beside> neben dem Programm"};
    QTest::newRow("others may change the INI beside the program")
        << 0666 << 0755 << false << "1372"
        << QStringList {"Einstellungen aus der INI-Datei <own> im Konfigurationsordner",
               "Einstellungen aus <beside> nicht verwendet: auch andere Benutzer dürfen sie "
               "ändern (Rechte 0666)."};
    QTest::newRow("a link beside the program")
        << -2 << 0755 << false << "1372"
        << QStringList {"Einstellungen aus der INI-Datei <own> im Konfigurationsordner",
               "Einstellungen aus <beside> nicht verwendet: sie ist ein symbolischer Link."};
    QTest::newRow("a shared INI, the user's change over it")
        << 0444 << 0755 << true << "1372"
        << QStringList {"Einstellungen aus der gemeinsamen INI-Datei <beside> neben dem "
                        "Programm, die Sie nur lesen dürfen; darüber Ihre Änderungen aus <own>"};
    QTest::newRow("none beside a folder others may write")
        << -1 << 0777 << false << "1372"
        << QStringList {"Einstellungen aus der INI-Datei <own> im Konfigurationsordner",
               "Neben dem Programm liegt keine INI-Datei, und sein Ordner ist keiner, in dem "
               "nur Sie schreiben dürfen."};
}

void QuorvaneCheckTest::verboseTellsWhichIniAndWhy()
{
    QFETCH(int, besideMode);
    QFETCH(int, folderMode);
    QFETCH(bool, limitOnlyInOwn);
    QFETCH(QString, limit);
    QFETCH(QStringList, lines);
    const QString appFolder = m_dir.filePath(QStringLiteral("which-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(appFolder));
    const QString program = appFolder + QStringLiteral("/quorvane-check");
    QVERIFY(QFile::copy(kProgram, program));
    // The program reports its folder as the system resolves it.
    const QString beside
        = QFileInfo(appFolder).canonicalFilePath() + QLatin1Char('/') + kIniFileName;
    const QString own = IniFileInConfigFolder();
    const auto removeOwn = qScopeGuard([&] { QFile::remove(own); });
    if (limitOnlyInOwn)
        QVERIFY(WriteIniValue(kIniSection, QStringLiteral("1"), ScrambleText(limit, true), own));
    else
        WriteIni(own, QStringLiteral("1372"));
    if (besideMode == -2) {
        WriteIni(appFolder + QStringLiteral("/echt.ini"), QStringLiteral("1300"));
        QVERIFY(QFile::link(appFolder + QStringLiteral("/echt.ini"), beside));
    } else if (besideMode >= 0) {
        WriteIni(beside, QStringLiteral("1300"));
        QCOMPARE(::chmod(QFile::encodeName(beside).constData(), mode_t(besideMode)), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(appFolder).constData(), mode_t(folderMode)), 0);

    const CheckRun run = Run({QStringLiteral("-v")}, HeadlessEnvironment(), program);
    QVERIFY2(run.out.contains(QStringLiteral(" MB of %1 MB").arg(limit)), qPrintable(run.out));
    for (QString line : lines) {
        line.replace(QStringLiteral("<beside>"), beside).replace(QStringLiteral("<own>"), own);
        QVERIFY2(run.out.contains(QLatin1Char('\n') + line + QLatin1Char('\n')),
            qPrintable(run.out + QStringLiteral("\n--- missing:\n") + line));
    }
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
    const QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

// Like ssh with a private key: a password file that others may read or write is not used, nor is
// anything that is not a regular file (a FIFO would keep the check waiting).
void QuorvaneCheckTest::passwordFileMustBePrivate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("readable by others") << "0644"
                                        << "für Gruppe oder andere lesbar";
    QTest::newRow("readable by the group") << "0640"
                                           << "für Gruppe oder andere lesbar";
    QTest::newRow("writable by the group") << "0620"
                                           << "für Gruppe oder andere beschreibbar";
    QTest::newRow("writable by others") << "0602"
                                        << "für Gruppe oder andere beschreibbar";
    QTest::newRow("FIFO") << "fifo"
                          << "keine gewöhnliche Datei";
    QTest::newRow("directory") << "directory"
                               << "keine gewöhnliche Datei";
    QTest::newRow("owner only") << "0600"
                                << "";
    QTest::newRow("owner read only") << "0400"
                                     << "";
}

void QuorvaneCheckTest::passwordFileMustBePrivate()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("pw-") + kind);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPassword.toUtf8() + "\n");
        file.close();
        QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {kind, path}), 0);
    }
    QStringList options = Options(QStringLiteral("1300"));
    options.last() = path;
    const CheckRun run = Run(options);
    if (message.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        return;
    }
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.startsWith(QStringLiteral("QUORVANE UNKNOWN - Die Passwortdatei ")),
        qPrintable(run.out));
    QVERIFY2(run.out.contains(message), qPrintable(run.out));
    QVERIFY(m_server->Requests().isEmpty());
}

// The window's INI beside the program, and the per-user store in the home folder: both read,
// neither created, touched nor rewritten.
void QuorvaneCheckTest::storedSettingsAreOnlyRead()
{
    const QString appFolder = m_dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(appFolder));
    const QString program = appFolder + QStringLiteral("/quorvane-check");
    QFile::remove(program);
    QVERIFY(QFile::copy(kProgram, program));

    QStringList before = Snapshot(appFolder) + Snapshot(QDir::homePath());
    CheckRun run = Run({}, HeadlessEnvironment(), program);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(
        run.out.contains(QStringLiteral("Keine gespeicherten Einstellungen")), qPrintable(run.out));
    QCOMPARE(Snapshot(appFolder) + Snapshot(QDir::homePath()), before);

    WriteIni(appFolder + QStringLiteral("/Quorvane.INI"), QStringLiteral("1300"));
    SaveAppSetting(QStringLiteral("LAN"), QStringLiteral("1"));
    before = Snapshot(appFolder) + Snapshot(QDir::homePath());
    run = Run({}, HeadlessEnvironment(), program);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.startsWith(QStringLiteral("QUORVANE WARNING - dezember 2026")),
        qPrintable(run.out));
    QCOMPARE(Snapshot(appFolder) + Snapshot(QDir::homePath()), before);
    // What it writes is the history, in the data folder.
    QCOMPARE(StoredSamples(m_server->Authority()).size(), 1);
}

void QuorvaneCheckTest::iniOptionAndPasswordSources()
{
    const QString ini = m_dir.filePath(QStringLiteral("elsewhere.ini"));
    WriteIni(ini, QStringLiteral("1372"));
    CheckRun run = Run({QStringLiteral("--ini"), ini});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        run.out.startsWith(QStringLiteral("QUORVANE OK - dezember 2026")), qPrintable(run.out));

    run = Run({QStringLiteral("--ini"), m_dir.filePath(QStringLiteral("missing.ini"))});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(run.out));

    // The password from the environment when there is no password file.
    QStringList options = Options(QStringLiteral("1300")).mid(0, 6);
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.insert(QStringLiteral("QUORVANE_PASSWORD"), kPassword);
    run = Run(options, environment);
    QCOMPARE(run.exitCode, 1);

    run = Run(options);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("Kein Passwort")), qPrintable(run.out));

    // A password file with Windows line ends reads as the same password.
    const QString crlf = m_dir.filePath(QStringLiteral("password-crlf"));
    QFile file(crlf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPassword.toUtf8() + "\r\nzweite Zeile\r\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    run = Run(options << QStringLiteral("--password-file") << crlf);
    QCOMPARE(run.exitCode, 1);
}

void QuorvaneCheckTest::passwordIsRefusedOnTheCommandLine()
{
    const CheckRun run = Run(
        Options(QStringLiteral("1300")).mid(0, 6) << QStringLiteral("--password") << kPassword);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("QUORVANE_PASSWORD")), qPrintable(run.out));
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
    QVERIFY(m_server->Requests().isEmpty());
}

// The window keeps the password in the session's keyring and leaves the INI's key empty; the
// check reads the entry there (a real gnome-keyring-daemon on a bus of the case's own), after
// --password-file and QUORVANE_PASSWORD, and never writes either place. Without a keyring it
// says where the password is and what works without a session.
void QuorvaneCheckTest::passwordFromTheKeyring_data()
{
    QTest::addColumn<QString>("keyring"); // running, no service (a bus without), no bus
    QTest::addColumn<QString>("entry"); // the keyring's password for the setup, or none
    QTest::addColumn<QString>("iniPassword"); // "-": settings from the command line
    QTest::addColumn<QString>("given"); // file, environment or nothing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("says"); // in the output with -v

    const QString wrong = QStringLiteral("veraltet");
    const QString label = QStringLiteral("Eintrag „Quorvane: kunde@");
    const QString unreachable
        = QStringLiteral("QUORVANE UNKNOWN - Das Passwort liegt im Schlüsselbund der Sitzung, den "
                         "quorvane-check nicht erreicht (%1); in ");
    const QString headless = QStringLiteral("Ohne Sitzung bitte -H, -l und --limit mit "
                                            "--password-file DATEI oder der Umgebungsvariablen "
                                            "QUORVANE_PASSWORD angeben.");

    QTest::newRow("INI without password, the keyring holds it")
        << "running" << kPassword << ""
        << "" << 1
        << QStringList {
               "QUORVANE WARNING", "Das Passwort aus dem Schlüsselbund der Sitzung, " + label};
    QTest::newRow("the INI's password comes first")
        << "running" << wrong << kPassword << "" << 1 << QStringList {"QUORVANE WARNING"};
    QTest::newRow("command line, the keyring holds it")
        << "running" << kPassword << "-"
        << "" << 1
        << QStringList {"Einstellungen von der Befehlszeile, das Passwort aus dem Schlüsselbund "
                        "der Sitzung, "
               + label};
    QTest::newRow("the environment before the keyring")
        << "running" << wrong << "-"
        << "environment" << 1 << QStringList {"das Passwort aus QUORVANE_PASSWORD"};
    QTest::newRow("the password file before the keyring")
        << "running" << wrong << "-"
        << "file" << 1 << QStringList {"das Passwort aus der Datei"};
    QTest::newRow("no entry")
        << "running"
        << ""
        << ""
        << "" << 3
        << QStringList {
               "steht kein Passwort, und der Schlüsselbund der Sitzung hat keinen " + label};
    QTest::newRow("no session bus")
        << "no bus"
        << ""
        << ""
        << "" << 3 << QStringList {unreachable.arg("keine D-Bus-Sitzung"), headless};
    QTest::newRow("a bus without keyring")
        << "no service"
        << ""
        << ""
        << "" << 3
        << QStringList {unreachable.arg("kein Schlüsselbund-Dienst in der Sitzung"), headless};
    QTest::newRow("no session bus, the INI holds it")
        << "no bus"
        << "" << kPassword << "" << 1 << QStringList {"QUORVANE WARNING"};
    QTest::newRow("no session bus, command line without password")
        << "no bus"
        << ""
        << "-"
        << "" << 3 << QStringList {"QUORVANE UNKNOWN - Kein Passwort: bitte --password-file DATEI"};
}

void QuorvaneCheckTest::passwordFromTheKeyring()
{
    QFETCH(QString, keyring);
    QFETCH(QString, entry);
    QFETCH(QString, iniPassword);
    QFETCH(QString, given);
    QFETCH(int, exitCode);
    QFETCH(QStringList, says);
#ifndef QUORVANE_KEYRING_CLIENT
    if (keyring == QLatin1String("running"))
        QSKIP("This build has no keyring support (no QtKeychain)");
#endif
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"})
        QVERIFY2(Installed(program), program);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    KeyringSession session(dir.path(), HeadlessEnvironment());
    if (keyring != QLatin1String("no bus"))
        QVERIFY(session.StartBus());
    const QString user = kLogin + QLatin1Char('@') + m_server->Authority();
    if (keyring == QLatin1String("running")) {
        QVERIFY(session.StartKeyring());
#ifdef QUORVANE_KEYRING_CLIENT
        if (!entry.isEmpty()) {
            // Stored as the window stores it.
            QString failure;
            session.Run(QStringLiteral(QUORVANE_KEYRING_CLIENT),
                {dir.filePath(QStringLiteral("window.ini")), QStringLiteral("store"),
                    m_server->Authority(), kLogin, entry},
                &failure);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
#endif
    }

    QStringList arguments {QStringLiteral("-v")};
    const QString ini = dir.filePath(QStringLiteral("Quorvane.INI"));
    if (iniPassword == QLatin1String("-")) {
        arguments += Options(QStringLiteral("1300")).mid(0, 6);
    } else {
        WriteIni(ini, QStringLiteral("1300"));
        // As the window leaves it once the keyring holds the password: the empty value.
        WriteIniValue(kIniSection, QStringLiteral("3"),
            iniPassword.isEmpty() ? QString() : ScrambleText(iniPassword, true), ini);
        arguments << QStringLiteral("--ini") << ini;
    }
    QProcessEnvironment environment = session.Environment();
    if (given == QLatin1String("environment"))
        environment.insert(QStringLiteral("QUORVANE_PASSWORD"), kPassword);
    else if (given == QLatin1String("file"))
        arguments << QStringLiteral("--password-file") << m_passwordFile;
    const QByteArray iniBefore = FileBytes(ini);

    const CheckRun run = Run(arguments, environment);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    for (const QString& text : says)
        QVERIFY2(run.out.contains(text), qPrintable(text + QStringLiteral("\n---\n") + run.out));
    QVERIFY(!run.out.contains(kPassword) && !run.err.contains(kPassword));
    QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out.section('\n', 0, 0) + '\n');
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    // Read, never written: the INI as it was, the keyring's entry where it was.
    QCOMPARE(FileBytes(ini), iniBefore);
    if (!entry.isEmpty()) {
        const auto [secret, code] = session.SecretTool({QStringLiteral("lookup"),
            QStringLiteral("user"), user, QStringLiteral("server"), kProductName});
        QCOMPARE(code, 0);
        QCOMPARE(secret, entry);
    }
}

// The keyring is a module beside the check; a check without it says so where it needs it.
void QuorvaneCheckTest::keyringModuleMissing()
{
#ifndef QUORVANE_KEYRING_CLIENT
    QSKIP("This build has no keyring support (no QtKeychain)");
#endif
    const QString appFolder = m_dir.filePath(QStringLiteral("without-modules"));
    QVERIFY(QDir().mkpath(appFolder));
    const QString program = appFolder + QStringLiteral("/quorvane-check");
    QVERIFY(QFile::copy(kProgram, program));
    const QString ini = m_dir.filePath(QStringLiteral("Quorvane.INI"));
    WriteIni(ini, QStringLiteral("1300"));
    WriteIniValue(kIniSection, QStringLiteral("3"), QString(), ini);

    const CheckRun run = Run({QStringLiteral("--ini"), ini}, HeadlessEnvironment(), program);
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("quorvane-check nicht erreicht (Fehler des "
                                             "Schlüsselbunds: das Modul "))
            && run.out.contains(QStringLiteral("/quorvane_keyring.so fehlt oder lässt sich "
                                               "nicht laden)")),
        qPrintable(run.out));

    // With its password at hand the same copy needs no module.
    WriteIni(ini, QStringLiteral("1300"));
    const CheckRun withPassword
        = Run({QStringLiteral("--ini"), ini}, HeadlessEnvironment(), program);
    QVERIFY2(withPassword.out.startsWith(QStringLiteral("QUORVANE WARNING")),
        qPrintable(withPassword.out + withPassword.err));
}

// As in the window, the stored proxy is used only while "LAN" is ticked too.
void QuorvaneCheckTest::storedProxyRuleApplies()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.Listen());
    SaveAppSetting(QStringLiteral("UseProxy"), QStringLiteral("1"));
    SaveAppSetting(QStringLiteral("ProxyName"), QStringLiteral("127.0.0.1"));
    SaveAppSetting(QStringLiteral("ProxyPort"), int(proxy.Port()));

    SaveAppSetting(QStringLiteral("LAN"), QStringLiteral("0"));
    CheckRun run = Run(Options(QStringLiteral("1300")));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(proxy.Forwarded().size(), 0);

    SaveAppSetting(QStringLiteral("LAN"), QStringLiteral("1"));
    run = Run(Options(QStringLiteral("1300")));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(proxy.Forwarded().size(), 1);
}

// Every check that found figures leaves one sample; one that found none, or ran with
// --no-history, leaves nothing, not even the file.
void QuorvaneCheckTest::historyKeepsEachCheck_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<bool>("stored");
    QTest::newRow("plugin line") << QStringList() << false << true;
    QTest::newRow("Prometheus") << QStringList {"--prometheus"} << false << true;
    QTest::newRow("verbose") << QStringList {"-v"} << false << true;
    QTest::newRow("--no-history") << QStringList {"--no-history"} << false << false;
    QTest::newRow("--no-history, verbose") << QStringList {"--no-history", "-v"} << false << false;
    QTest::newRow("UNKNOWN") << QStringList() << true << false;
}

void QuorvaneCheckTest::historyKeepsEachCheck()
{
    QFETCH(QStringList, extra);
    QFETCH(bool, failing);
    QFETCH(bool, stored);
    if (failing)
        m_server->SetReply(kPath, CannedReply::Status(404, "Not Found"));
    const CheckRun run = Run(Options(QStringLiteral("1300")) + extra);
    QCOMPARE(run.exitCode, failing ? 3 : 1);
    if (extra.contains(QStringLiteral("-v"))) {
        const QString detail = stored
            ? QStringLiteral("Probe im Verlauf %1 gespeichert").arg(HistoryPath())
            : QStringLiteral("Ohne Verlauf (--no-history)");
        QVERIFY2(run.out.contains(detail), qPrintable(run.out));
    }
    if (!stored) {
        QVERIFY2(!QFileInfo::exists(s_dataHome), qPrintable(s_dataHome));
        return;
    }
    const HistorySamples samples = StoredSamples(m_server->Authority());
    QCOMPARE(samples.size(), 1);
    const HistorySample& sample = samples.constFirst();
    QCOMPARE(sample.time, kNow);
    QCOMPARE(sample.domain, m_server->Authority());
    QCOMPARE(sample.monthLabel.trimmed(), QStringLiteral("dezember 2026"));
    QCOMPARE(float(sample.traffic), 1234.56f);
    QCOMPARE(sample.limit, 1300.0);
}

// --history prints what the history holds for the domain, and fetches nothing.
void QuorvaneCheckTest::historyListing()
{
    const QString domain = m_server->Authority();
    {
        HistoryStore store(HistoryPath(), FixedClock());
        const QString label = QStringLiteral("dezember 2026");
        for (const HistorySample& sample : {
                 HistorySample {kNow.addDays(-2), domain, label, 1000.5, 1300},
                 HistorySample {kNow.addDays(-1), domain, label, 1100.25, 1300},
                 HistorySample {kNow.addDays(-1), QStringLiteral("andere.example"), label, 7, 9},
                 HistorySample {
                     kNow.addDays(-40), domain, QStringLiteral("november 2026"), 1017.5, 1200},
             })
            QVERIFY(store.StoreSample(sample).ok);
    }
    const QString expected = QStringLiteral("Zeit (UTC)\tMonat\tTraffic (MB)\tLimit (MB)\n"
                                            "2026-11-06T11:00:00Z\tnovember 2026\t1017.5\t1200\n"
                                            "2026-12-14T11:00:00Z\tdezember 2026\t1000.5\t1300\n"
                                            "2026-12-15T11:00:00Z\tdezember 2026\t1100.25\t1300\n");
    CheckRun run = Run({QStringLiteral("--history"), QStringLiteral("-H"), domain});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err, QString());

    // The domain from the stored settings; no password needed for it.
    const QString ini = m_dir.filePath(QStringLiteral("history.ini"));
    WriteIni(ini, QStringLiteral("1300"));
    run = Run({QStringLiteral("--history"), QStringLiteral("--ini"), ini});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);

    run = Run(
        {QStringLiteral("--history"), QStringLiteral("--json"), QStringLiteral("-H"), domain});
    QCOMPARE(run.exitCode, 0);
    const QString refusal = StrictRefusal(QStringLiteral("history"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(object.value("domain").toString(), domain);
    QVERIFY(object.value("cause").isNull());
    const QJsonArray samples = object.value("samples").toArray();
    QCOMPARE(samples.size(), 3);
    QCOMPARE(
        samples[2].toObject().value("time").toString(), QStringLiteral("2026-12-15T11:00:00Z"));
    QCOMPARE(samples[2].toObject().value("month").toString(), QStringLiteral("dezember 2026"));
    QCOMPARE(samples[2].toObject().value("megabytes").toDouble(), 1100.25);
    QCOMPARE(samples[2].toObject().value("limit").toDouble(), 1300.0);
    QVERIFY(m_server->Requests().isEmpty());

    // A read prunes nothing, with a clock two years ahead, and waits for no writer's lock.
    {
        const QString name = QStringLiteral("test-writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(HistoryPath());
            QVERIFY(db.open());
            QSqlQuery lock(db);
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QProcessEnvironment environment = HeadlessEnvironment();
            environment.insert(
                QStringLiteral("QUORVANE_CHECK_NOW"), QStringLiteral("2028-12-20T00:00:00Z"));
            QElapsedTimer timer;
            timer.start();
            run = Run({QStringLiteral("--history"), QStringLiteral("-H"), domain}, environment);
            QVERIFY2(timer.elapsed() < HistoryStore::kBusyTimeoutMs / 2,
                qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, expected);
            lock.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(name);
    }
    QCOMPARE(StoredSamples(domain).size(), 3);

    // A domain without samples, where there is no history yet: none is created for it.
    s_dataHome = m_dir.filePath(QStringLiteral("empty-history"));
    run = Run({QStringLiteral("--history"), QStringLiteral("-H"), QStringLiteral("leer.example")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("Zeit (UTC)\tMonat\tTraffic (MB)\tLimit (MB)\n"));
    QVERIFY2(run.err.startsWith(QStringLiteral("Keine Proben im Verlauf für leer.example")),
        qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(s_dataHome));

    run = Run({QStringLiteral("--history"), QStringLiteral("--no-history")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("schließen einander aus")), qPrintable(run.out));
}

// A page whose month label runs to megabytes adds no more than the chart's 64 characters to
// the history at each check.
void QuorvaneCheckTest::longLabelsStayBounded()
{
    const QByteArray label = "Dezember 2026 " + QByteArray(5 * 1024 * 1024, 'x');
    m_server->SetReply(kPath, CannedReply::Page(StatisticsPage("1.234,56", label)));
    QProcessEnvironment environment = HeadlessEnvironment();
    for (int i = 0; i < 10; ++i) {
        // Each in a slot of its own.
        environment.insert(
            QStringLiteral("QUORVANE_CHECK_NOW"), kNow.addSecs(i * 600).toString(Qt::ISODate));
        const CheckRun run = Run(Options(QStringLiteral("1300")), environment);
        QCOMPARE(run.exitCode, 1);
    }
    const HistorySamples samples = StoredSamples(m_server->Authority());
    QCOMPARE(samples.size(), 10);
    QCOMPARE(samples.at(0).monthLabel.size(), 64);
    qint64 bytes = 0;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        bytes += QFileInfo(HistoryPath() + suffix).size();
    QVERIFY2(bytes < 1024 * 1024, qPrintable(QString::number(bytes)));
}

// The month-end forecast reaches the performance data, JSON and Prometheus alike, in the
// units of each; where there is none, none of them shows one.
void QuorvaneCheckTest::forecastInEveryOutput_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("pageLabel"); // the current row's
    QTest::addColumn<QString>("sampleLabel"); // of a sample five days earlier; empty: none
    QTest::addColumn<QString>("forecast"); // MB; empty: none
    QTest::addColumn<bool>("pageBehind"); // the page does not show the running month yet

    const QByteArray december = "Dezember 2026";
    // 1234.56 MB at half of the month.
    QTest::newRow("by the day of the month") << kNow << december << QString() << "2469.12" << false;
    // 1034.56 MB five days earlier: 40 MB a day for the 15.5 days left.
    QTest::newRow("by this month's samples") << kNow << december << "dezember 2026"
                                             << "1854.56" << false;
    QTest::newRow("a sample of another month's row does not count")
        << kNow << december << "november 2026"
        << "2469.12" << false;
    QTest::newRow("first day of the month, no samples")
        << QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC) << december << QString()
        << QString() << false;

    // A page that still shows November's total early in December makes no forecast, nor one
    // that shows a label in English or numbers naming it; a label without a month is taken
    // for this month's.
    const struct
    {
        const char* day;
        QDateTime now;
        const char* sameMonthForecast;
    } days[] = {
        {"1 Dec", QDateTime(QDate(2026, 12, 1), QTime(5, 0), Qt::UTC), ""},
        {"2 Dec", QDateTime(QDate(2026, 12, 2), QTime(5, 0), Qt::UTC), "30617.09"},
        {"15 Dec", QDateTime(QDate(2026, 12, 15), QTime(11, 0), Qt::UTC), "2639.4"},
    };
    const struct
    {
        const char* name;
        QByteArray label;
        bool behind;
    } labels[] = {
        {"November", "November 2026", true},
        {"December", december, false},
        {"no month", "aktuell", false},
        {"English", "Nov 2026", true},
        {"numeric", "11/2026", true},
        {"numeric ISO", "2026-12", false},
    };
    for (const auto& day : days) {
        for (const auto& label : labels) {
            QTest::addRow("%s, page ends in %s", day.day, label.name)
                << day.now << label.label << QString()
                << (label.behind ? QString() : QString::fromLatin1(day.sameMonthForecast))
                << label.behind;
        }
    }
}

void QuorvaneCheckTest::forecastInEveryOutput()
{
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, pageLabel);
    QFETCH(QString, sampleLabel);
    QFETCH(QString, forecast);
    QFETCH(bool, pageBehind);
    m_server->SetReply(kPath, CannedReply::Page(StatisticsPage("1.234,56", pageLabel)));
    if (!sampleLabel.isEmpty()) {
        HistoryStore store(HistoryPath(), FixedClock());
        QVERIFY(
            store.StoreSample({now.addDays(-5), m_server->Authority(), sampleLabel, 1034.56, 1300})
                .ok);
    }
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.insert(QStringLiteral("QUORVANE_CHECK_NOW"), now.toString(Qt::ISODate));

    // Even a forecast threshold that any forecast would pass leaves such a page alone.
    CheckRun run
        = Run(Options(QStringLiteral("1300")) << QStringLiteral("--forecast-critical")
                                              << QStringLiteral("100") << QStringLiteral("-v"),
            environment);
    QCOMPARE(run.exitCode, forecast.isEmpty() ? 1 : 2);
    QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QString behind = QStringLiteral(
        "Keine Prognose: Die Seite zeigt den laufenden Monat (Dezember 2026) noch nicht.");
    const QString title = run.out.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(title.contains(QStringLiteral(", ") + behind + QStringLiteral(" |")), pageBehind);
    QCOMPARE(run.out.contains(QLatin1Char('\n') + behind + QLatin1Char('\n')), pageBehind);

    run = Run(Options(QStringLiteral("1300")), environment);
    QCOMPARE(run.exitCode, 1);
    refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QString performance = QStringLiteral("limit=1300MB");
    if (forecast.isEmpty())
        QVERIFY2(run.out.endsWith(performance + QLatin1Char('\n')), qPrintable(run.out));
    else
        QVERIFY2(
            run.out.endsWith(performance + QStringLiteral(" forecast=%1MB;;;0\n").arg(forecast)),
            qPrintable(run.out));

    const double bytes = forecast.toDouble() * 1e6;
    run = Run(Options(QStringLiteral("1300")) << QStringLiteral("--json"), environment);
    refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QJsonValue json = QJsonDocument::fromJson(run.out.toUtf8())
                                .object()
                                .value(QStringLiteral("forecast_bytes"));
    if (forecast.isEmpty())
        QVERIFY2(json.isNull(), qPrintable(run.out));
    else
        QCOMPARE(json.toDouble(), bytes);

    run = Run(Options(QStringLiteral("1300")) << QStringLiteral("--prometheus"), environment);
    refusal = PromtoolRefusal(run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const PrometheusSamples samples = ParsePrometheus(run.out);
    QVERIFY2(samples.error.isEmpty(), qPrintable(samples.error + "\n" + run.out));
    QCOMPARE(
        samples.values.contains(QStringLiteral("quorvane_forecast_bytes")), !forecast.isEmpty());
    if (!forecast.isEmpty())
        QCOMPARE(samples.values.value(QStringLiteral("quorvane_forecast_bytes")), bytes);
}

// --forecast-warning and --forecast-critical raise the state from the forecast, never lower
// it; without them the state is the traffic's alone.
void QuorvaneCheckTest::forecastThresholdsRaiseTheState_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("thresholds");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    // 1234.56 of 1300 MB (95 %), forecast 2469.12 MB (190 %).
    const QString text = QStringLiteral("dezember 2026: 1234.56 MB of 1300 MB (95.0 %)");
    const QString traffic = QStringLiteral(" | traffic=1234.56MB;1287;1300;0 limit=1300MB");
    const QStringList quiet {"-w", "99", "-c", "100"};
    QTest::newRow("no forecast thresholds")
        << kNow << quiet << 0 << "QUORVANE OK - " + text + traffic + " forecast=2469.12MB;;;0";
    QTest::newRow("forecast above its warning threshold")
        << kNow << quiet + QStringList {"--forecast-warning", "150"} << 1
        << "QUORVANE WARNING - " + text + ", forecast 2469.12 MB" + traffic
            + " forecast=2469.12MB;1950;;0";
    QTest::newRow("forecast above its critical threshold in MB")
        << kNow << quiet + QStringList {"--forecast-critical", "2000MB"} << 2
        << "QUORVANE CRITICAL - " + text + ", forecast 2469.12 MB" + traffic
            + " forecast=2469.12MB;;2000;0";
    QTest::newRow("forecast within both")
        << kNow << quiet + QStringList {"--forecast-warning", "200", "--forecast-critical", "250"}
        << 0
        << "QUORVANE OK - " + text + ", forecast 2469.12 MB" + traffic
            + " forecast=2469.12MB;2600;3250;0";
    QTest::newRow("forecast inside a range")
        << kNow << quiet + QStringList {"--forecast-warning=@2000:3000MB"} << 1
        << "QUORVANE WARNING - " + text + ", forecast 2469.12 MB" + traffic
            + " forecast=2469.12MB;@2000:3000;;0";
    QTest::newRow("the forecast never lowers the state")
        << kNow << QStringList {"-w", "80", "-c", "90", "--forecast-warning", "300"} << 2
        << "QUORVANE CRITICAL - " + text
            + ", forecast 2469.12 MB | traffic=1234.56MB;1040;1170;0 limit=1300MB"
              " forecast=2469.12MB;3900;;0";
    QTest::newRow("no forecast on the first day: no raise")
        << QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)
        << quiet + QStringList {"--forecast-critical", "100"} << 0
        << "QUORVANE OK - " + text + traffic;
}

void QuorvaneCheckTest::forecastThresholdsRaiseTheState()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, thresholds);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.insert(QStringLiteral("QUORVANE_CHECK_NOW"), now.toString(Qt::ISODate));
    const CheckRun run = Run(Options(QStringLiteral("1300")) + thresholds, environment);
    QCOMPARE(run.out, line + QLatin1Char('\n'));
    QCOMPARE(run.exitCode, exitCode);
    const QString refusal = StrictRefusal(QStringLiteral("plugin"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    const CheckRun json = Run(
        Options(QStringLiteral("1300")) + thresholds << QStringLiteral("--json"), environment);
    QCOMPARE(json.exitCode, exitCode);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object().value("state").toString(),
        line.section(QLatin1Char(' '), 1, 1));
}

// Whatever became of the history file, the check says and exits exactly as without history;
// only -v tells.
void QuorvaneCheckTest::brokenHistoryChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("report");
    QTest::newRow("damaged file") << "damaged"
                                  << "Verlauf war beschädigt und wurde neu begonnen";
    QTest::newRow("a folder in place of the file") << "folder"
                                                   << "Verlauf konnte nicht gelesen werden";
    QTest::newRow("a file in place of the folder") << "file"
                                                   << "Verlauf konnte nicht gelesen werden";
}

void QuorvaneCheckTest::brokenHistoryChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, report);
    const QStringList options = Options(QStringLiteral("1300"));
    const CheckRun reference = Run(options + QStringList {QStringLiteral("--no-history")});
    QCOMPARE(reference.exitCode, 1);

    const QString folder = s_dataHome + QStringLiteral("/quorvane");
    QByteArray damaged;
    if (kind == QLatin1String("file")) {
        QVERIFY(QDir().mkpath(s_dataHome));
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(HistoryPath()));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QRandomGenerator random(20261216);
        for (int i = 0; i < 20000; ++i)
            damaged.append(char(random.bounded(256)));
        QFile file(HistoryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    CheckRun run = Run(options);
    QCOMPARE(run.out, reference.out);
    QCOMPARE(run.exitCode, reference.exitCode);
    QCOMPARE(run.err, QString());
    run = Run(options + QStringList {QStringLiteral("--json")});
    QCOMPARE(run.exitCode, reference.exitCode);
    const QString refusal = StrictRefusal(QStringLiteral("json"), run.out);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    if (kind == QLatin1String("damaged")) {
        // Moved aside untouched; the new file holds the checks since.
        const QStringList aside
            = QDir(folder).entryList({QStringLiteral("history.sqlite.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(FileBytes(folder + QLatin1Char('/') + aside.constFirst()), damaged);
        QCOMPARE(StoredSamples(m_server->Authority()).size(), 1);
        // Once more, for -v to tell.
        QFile file(HistoryPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    run = Run(options + QStringList {QStringLiteral("-v")});
    QCOMPARE(run.exitCode, reference.exitCode);
    QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'), reference.out);
    QVERIFY2(run.out.contains(report), qPrintable(run.out));
}

// Checks started at the same moment (cron, a monitoring system and the window, say) all keep
// their sample: the busy timeout lets each wait for the others.
void QuorvaneCheckTest::checksWriteTheHistoryAtOnce()
{
    constexpr int kChecks = 4;
    QList<QProcess*> checks;
    for (int i = 0; i < kChecks; ++i) {
        auto* check = new QProcess(this);
        QProcessEnvironment environment = HeadlessEnvironment();
        // A slot of its own each, so that none replaces another.
        environment.insert(QStringLiteral("QUORVANE_CHECK_NOW"),
            kNow.addSecs(qint64(i) * 600).toString(Qt::ISODate));
        check->setProcessEnvironment(environment);
        checks.append(check);
    }
    QEventLoop loop;
    int running = kChecks;
    for (QProcess* check : checks) {
        connect(check, &QProcess::finished, &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
    }
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    for (QProcess* check : checks)
        check->start(kProgram, Options(QStringLiteral("1300")) << QStringLiteral("-v"));
    loop.exec(); // the server answers from this event loop
    for (QProcess* check : checks) {
        QCOMPARE(check->state(), QProcess::NotRunning);
        QCOMPARE(check->exitCode(), 1);
        const QString out = QString::fromUtf8(check->readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("Probe im Verlauf")), qPrintable(out));
        delete check;
    }
    const HistorySamples samples = StoredSamples(m_server->Authority());
    QCOMPARE(samples.size(), kChecks);
    for (int i = 0; i < kChecks; ++i)
        QCOMPARE(samples.at(i).time, kNow.addSecs(qint64(i) * 600));
}

void QuorvaneCheckTest::helpAndVersion()
{
    CheckRun run = Run({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Aufruf: quorvane-check")));
    QVERIFY(run.out.contains(QStringLiteral("--password-file")));
    // -H takes a whole address as the window's field does.
    QVERIFY(
        run.out.contains(QStringLiteral("Adresse der Statistikseite mit http:// oder https://")));
    // One version text for both programs, with the about dialog's "V1.0c".
    for (const QString& option : {QStringLiteral("-V"), QStringLiteral("--version")}) {
        run = Run({option});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, ExpectedVersionLine());
    }
}

// No Qt Gui, no widgets: the check starts where there is no display library at all.
void QuorvaneCheckTest::linksNoGuiLibrary()
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {kProgram});
    QVERIFY(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QStringLiteral("libQt6Core")), qPrintable(libraries));
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb", "libGL"})
        QVERIFY2(!libraries.contains(QLatin1String(library)), library);
    // The keyring and the system's proxy come as modules, when a run needs them.
    for (const char* library : {"libqt6keychain", "libQt6DBus", "libQt6Network"})
        QVERIFY2(!libraries.contains(QLatin1String(library)), library);
}

QUORVANE_TEST_MAIN(QuorvaneCheckTest, QCoreApplication)
#include "test_quorvane_check.moc"
