#pragma once

#include <QList>
#include <QString>

// Debian's webalizer and awstats run on an access log of known size in a folder of the test's
// own, so that the tests evaluate the pages the real tools write.

// One month of the log: its bytes, as the tools ought to count them.
struct LoggedMonth
{
    int year;
    int month;
    qint64 bytes;
};

// The log's months, a year boundary among them, each of a different order of size (KB, MB,
// GB) so that the pages write several units. Dates lie in a fixed past, so neither tool takes
// a record for one from the future.
QList<LoggedMonth> LoggedMonths();

// Writes the access log (a few thousand lines) as dir/access.log; its path.
QString WriteAccessLog(const QString& dir);

// The tools' places; empty when the tool is not installed.
QString WebalizerProgram();
QString AwstatsProgram();

// Runs the tool in dir on dir/access.log and returns the main page's path; empty with error
// set when the run failed. AWStats reports the given month (its page shows that month's year).
QString RunWebalizer(const QString& dir, QString* error);
QString RunAwstats(
    const QString& dir, const QString& language, int year, int month, QString* error);
