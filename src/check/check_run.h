#pragma once

#include "check/check_options.h"
#include "check/check_report.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Where the check writes: standard output and standard error in the program, strings in a test.
struct CheckConsole
{
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
};
// The process's standard output and standard error, each write flushed at once.
CheckConsole StandardConsole();

// The moment the check takes as now: the system clock, or QUORVANE_CHECK_NOW (ISO 8601, as
// "2026-12-16T11:00:00Z"), which lets tests and a replay fix the month and its elapsed part.
struct CheckClock
{
    QDateTime now;
    QString error;
};
CheckClock ReadCheckClock();

// One check (the settings, the query, the history and the forecast) written in the chosen
// format, with its details for -v; the exit code is its state. Needs a QCoreApplication.
int RunCheck(const CheckOptions& options, const QDateTime& now, const CheckConsole& console);
// A run that cannot check (wrong options, a wrong clock): UNKNOWN with the error as its cause.
int RefuseCheck(const QString& error, const CheckOptions& options, const CheckConsole& console);
// --history: the samples of the domain, or why there are none. Exit 0 when the history could
// be read (an empty one too), 3 when not.
int RunHistoryListing(
    const CheckOptions& options, const QDateTime& now, const CheckConsole& console);
