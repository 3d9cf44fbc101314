// Writes the access log of known size into DIR, runs Debian's webalizer and awstats on it and
// prints one line per page: "webalizer PATH", "awstats-de PATH", "awstats-en PATH"; then one
// line per logged month: "month YYYY-MM BYTES". Exit code 2 when a tool is missing or fails.

#include "support/statistics_tools.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: make_statistics_pages DIR\n";
        return 2;
    }
    const QString dir = app.arguments().at(1);
    if (WebalizerProgram().isEmpty() || AwstatsProgram().isEmpty()) {
        err << "webalizer or awstats is not installed\n";
        return 2;
    }
    QString error;
    if (WriteAccessLog(dir).isEmpty()) {
        err << "cannot write the log into " << dir << '\n';
        return 2;
    }
    const QString webalizer = RunWebalizer(dir, &error);
    if (webalizer.isEmpty()) {
        err << error << '\n';
        return 2;
    }
    out << "webalizer " << webalizer << '\n';
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QString awstats = RunAwstats(dir, language, 2020, 2, &error);
        if (awstats.isEmpty()) {
            err << error << '\n';
            return 2;
        }
        out << "awstats-" << language << ' ' << awstats << '\n';
    }
    for (const LoggedMonth& month : LoggedMonths())
        out << "month " << month.year << '-' << qSetFieldWidth(2) << qSetPadChar('0') << month.month
            << qSetFieldWidth(0) << ' ' << month.bytes << '\n';
    return 0;
}
