// The sample statistics server behind "make demo". It serves a statistics page on 127.0.0.1
// behind demo credentials and writes a Quorvane.INI whose fields point at it, so that a copy
// of the program beside that INI checks this server.

#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "support/loopback_http_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

namespace {

// The credentials the server demands; they also go into INI fields 2 and 3, and each request's
// credentials are compared with them for the request log.
const char kLogin[] = "demo";
const char kPassword[] = "quorvane-demo";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Beispiel-Statistikserver für die Vorführung von Quorvane"));
    parser.addHelpOption();
    const QCommandLineOption pageOption(QStringLiteral("page"),
        QStringLiteral("Statistikseite, die ausgeliefert wird"), QStringLiteral("datei"));
    const QCommandLineOption iniOption(QStringLiteral("ini"),
        QStringLiteral("Quorvane.INI, die auf diesen Server eingestellt wird"),
        QStringLiteral("datei"));
    const QCommandLineOption limitOption(QStringLiteral("limit"),
        QStringLiteral("Traffic-Limit in MB (Vorgabe 1300)"), QStringLiteral("mb"),
        QStringLiteral("1300"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port (Vorgabe: ein freier)"), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption pathOption(QStringLiteral("path"),
        QStringLiteral("Adresse der Seite auf dem Server, mit Abfrage (Vorgabe "
                       "/logs/traffic.html; sonst steht die ganze Adresse im Domain-Namen)"),
        QStringLiteral("pfad"), QStringLiteral("/logs/traffic.html"));
    parser.addOptions({pageOption, iniOption, limitOption, portOption, pathOption});
    parser.process(app);

    QTextStream err(stderr);
    // Without --page the file name is empty, so open fails and the program exits with 2 before any
    // server starts.
    QFile pageFile(parser.value(pageOption));
    if (!pageFile.open(QIODevice::ReadOnly)) {
        err << "Die Statistikseite kann nicht gelesen werden: " << pageFile.fileName() << '\n';
        return 2;
    }

    LoopbackHttpServer server;
    server.RequireCredentials(QString::fromUtf8(kLogin), QString::fromUtf8(kPassword));
    const QString target = parser.value(pathOption);
    // Any path other than the default makes the INI's domain field carry the whole address, scheme
    // and path included; with the default path it holds only the authority.
    const bool ownPath = target != QLatin1String("/logs/traffic.html");
    // The reply is registered under the path without its query, so "/s.html?m=12" serves the page
    // at "/s.html".
    server.SetReply(
        target.section(QLatin1Char('?'), 0, 0).toUtf8(), CannedReply::Page(pageFile.readAll()));
    // Port 0, the default, lets the system pick a free port; a value toUInt cannot read also gives
    // 0.
    if (!server.Listen(QHostAddress::LocalHost, quint16(parser.value(portOption).toUInt()))) {
        err << "Der Server kann nicht gestartet werden.\n";
        return 2;
    }

    if (parser.isSet(iniOption)) {
        const QString ini = parser.value(iniOption);
        const QString common = QStringLiteral("common");
        // Authority() is read after Listen, so it carries the port actually bound, including one
        // the system picked.
        const QString domain = ownPath ? QStringLiteral("http://") + server.Authority() + target
                                       : server.Authority();
        // Keys 0 to 3 hold domain, limit, login and password, each passed through ScrambleText
        // before it is written.
        WriteIniValue(common, QStringLiteral("0"), ScrambleText(domain, true), ini);
        WriteIniValue(
            common, QStringLiteral("1"), ScrambleText(parser.value(limitOption), true), ini);
        WriteIniValue(
            common, QStringLiteral("2"), ScrambleText(QString::fromUtf8(kLogin), true), ini);
        WriteIniValue(
            common, QStringLiteral("3"), ScrambleText(QString::fromUtf8(kPassword), true), ini);
    }

    QTextStream out(stdout);
    out << "http://" << server.Authority() << target << Qt::endl;
    out << "Login: " << kLogin << "  Passwort: " << kPassword << Qt::endl;
    // One line per request, so that a script driving the program can tell that a check came,
    // and whether it brought the demo credentials.
    QTimer requestLog;
    // Count of requests already printed; each tick prints only those received since, so every
    // request appears once and in order.
    qsizetype logged = 0;
    const std::pair<QString, QString> demo {
        QString::fromUtf8(kLogin), QString::fromUtf8(kPassword)};
    // The lambda captures locals by reference; they stay alive because app.exec() below does not
    // return while the timer runs.
    QObject::connect(&requestLog, &QTimer::timeout, [&] {
        for (; logged < server.Requests().size(); ++logged) {
            const ReceivedRequest& request = server.Requests()[logged];
            out << "Anfrage " << logged + 1 << ": " << request.Path()
                << (request.BasicCredentials() == demo ? " (angemeldet)"
                                                       : " (ohne gültige Anmeldung)")
                << Qt::endl;
        }
    });
    // Polls every 50 ms, so a request shows up in the log within about that time.
    requestLog.start(50);
    return app.exec();
}
