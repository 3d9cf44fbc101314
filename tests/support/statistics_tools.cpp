/*
 * Builds an access log whose monthly byte totals are known in advance. LoggedMonths() adds up the
 * same LineBytes() values that WriteAccessLog() prints line by line, so the expected totals and
 * the log cannot drift apart. RunWebalizer() and RunAwstats() each write a config file into dir
 * and run the tool through Run(). RunAwstats() builds its database only when its config file is
 * missing, so a second call on the same dir (the other language) only renders a page.
 */
#include "support/statistics_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr int kLinesPerMonth = 900;

// The size of line i of a month whose lines average about mean bytes.
qint64 LineBytes(int i, qint64 mean)
{
    // A small linear congruence: spread, reproducible.
    const qint64 spread = (qint64(i) * 7919 + 104729) % 1000; // 0 to 999
    // The spread scales the mean from half to just under one and a half times, so month totals
    // land near 900 times the mean; for example i 0 with mean 600 gives spread 729 and 300 + 437 =
    // 737 bytes, and the floor of 1 keeps every line non-empty.
    return std::max<qint64>(1, mean / 2 + mean * spread / 1000);
}

qint64 MeanBytes(int index)
{
    // The indices match the four months of LoggedMonths() in order, so only 0 to 3 are valid;
    // roughly 540 KB, 54 MB, 2.25 GB and 22 MB per month.
    static const qint64 means[] = {600, 60'000, 2'500'000, 25'000};
    return means[index];
}

const char* const kMonthNames[]
    = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool Run(const QString& program, const QStringList& arguments, const QString& dir,
    QByteArray* output, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // A run that cannot start, takes longer than two minutes or ends with a nonzero code counts as
    // failed, and the error carries the tool's standard error.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ")
            + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

} // namespace

QList<LoggedMonth> LoggedMonths()
{
    // The fourth month, 2020-02, is the one the statistics page program asks AWStats to report.
    QList<LoggedMonth> months {{2019, 11, 0}, {2019, 12, 0}, {2020, 1, 0}, {2020, 2, 0}};
    for (int m = 0; m < months.size(); ++m) {
        for (int i = 0; i < kLinesPerMonth; ++i)
            months[m].bytes += LineBytes(i, MeanBytes(m));
    }
    return months;
}

QString WriteAccessLog(const QString& dir)
{
    const QList<LoggedMonth> months = LoggedMonths();
    QByteArray log;
    for (int m = 0; m < months.size(); ++m) {
        for (int i = 0; i < kLinesPerMonth; ++i) {
            // Days 1 to 27, in order, so the log runs forwards in time.
            const int day = 1 + i * 27 / kLinesPerMonth;
            // With i below 900 the hour is always 10 and the minutes run from 0 to 14, so times
            // within one day rise with i as well.
            const int second = i % 3600;
            log += QStringLiteral("127.0.0.%1 - - [%2/%3/%4:%5:%6:%7 +0000] \"GET /seite%8.html "
                                  "HTTP/1.1\" 200 %9 \"-\" \"Mozilla/5.0 (X11; Linux x86_64; "
                                  "rv:115.0) Gecko/20100101 Firefox/115.0\"\n")
                       .arg(1 + i % 40)
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(QLatin1String(kMonthNames[months[m].month - 1]))
                       .arg(months[m].year)
                       .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                       .arg(second / 60, 2, 10, QLatin1Char('0'))
                       .arg(second % 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 60)
                       .arg(LineBytes(i, MeanBytes(m)))
                       .toUtf8();
        }
    }
    const QString path = dir + QStringLiteral("/access.log");
    // An empty path tells the caller the log could not be written.
    return WriteFile(path, log) ? path : QString();
}

QString WebalizerProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("webalizer"),
        {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
}

QString AwstatsProgram()
{
    for (const QString& path : {QStringLiteral("/usr/lib/cgi-bin/awstats.pl"),
             QStringLiteral("/usr/share/awstats/wwwroot/cgi-bin/awstats.pl")}) {
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

QString RunWebalizer(const QString& dir, QString* error)
{
    const QString out = dir + QStringLiteral("/webalizer");
    QDir().mkpath(out);
    const QString config = dir + QStringLiteral("/webalizer.conf");
    WriteFile(config,
        QStringLiteral(
            "LogFile %1/access.log\nLogType clf\nOutputDir %2\nHistoryName %2/webalizer.hist\n"
            "Incremental no\nQuiet yes\nHostName www.example.org\n")
            .arg(dir, out)
            .toUtf8());
    if (!Run(WebalizerProgram(), {QStringLiteral("-c"), config, QStringLiteral("-o"), out}, dir,
            nullptr, error))
        return QString();
    return out + QStringLiteral("/index.html");
}

QString RunAwstats(const QString& dir, const QString& language, int year, int month, QString* error)
{
    const QString data = dir + QStringLiteral("/awstats-data");
    QDir().mkpath(data);
    const QString config = dir + QStringLiteral("/awstats.test.conf");
    // The config file marks a database that was already updated, so only the first call per dir
    // reads the log.
    if (!QFile::exists(config)) {
        WriteFile(config,
            QStringLiteral("LogFile=\"%1/access.log\"\nLogType=W\nLogFormat=1\n"
                           "SiteDomain=\"www.example.org\"\nHostAliases=\"localhost 127.0.0.1\"\n"
                           "DirData=\"%2\"\nDNSLookup=0\nAllowToUpdateStatsFromBrowser=0\n")
                .arg(dir, data)
                .toUtf8());
        if (!Run(QStringLiteral("perl"),
                {AwstatsProgram(), QStringLiteral("-config=test"),
                    QStringLiteral("-configdir=") + dir, QStringLiteral("-update")},
                dir, nullptr, error))
            return QString();
    }
    QByteArray page;
    // With -output, AWStats prints the page to standard output; -staticlinks makes its links point
    // at static files. The page is then saved under a name with the month unpadded, for example
    // awstats-de-2020-2.html.
    if (!Run(QStringLiteral("perl"),
            {AwstatsProgram(), QStringLiteral("-config=test"), QStringLiteral("-configdir=") + dir,
                QStringLiteral("-output"), QStringLiteral("-staticlinks"),
                QStringLiteral("-lang=") + language, QStringLiteral("-year=%1").arg(year),
                QStringLiteral("-month=%1").arg(month, 2, 10, QLatin1Char('0'))},
            dir, &page, error))
        return QString();
    const QString path
        = dir + QStringLiteral("/awstats-%1-%2-%3.html").arg(language).arg(year).arg(month);
    if (!WriteFile(path, page)) {
        *error = QStringLiteral("cannot write ") + path;
        return QString();
    }
    return path;
}
