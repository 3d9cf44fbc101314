// quorvane-check: the traffic check for cron and monitoring systems. One run, one line (or a
// JSON object, or Prometheus metrics), and the exit code of the monitoring plugins.

#include "check/check_options.h"
#include "check/check_run.h"
#include "core/program/command_line_info.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const CheckConsole console = StandardConsole();
    const ParsedCheckOptions parsed = ParseCheckOptions(app.arguments().mid(1));
    if (parsed.error.isEmpty() && parsed.options.help) {
        console.out(CheckHelpText());
        return 0;
    }
    if (parsed.error.isEmpty() && parsed.options.version) {
        console.out(VersionText());
        return 0;
    }
    const CheckClock clock = ReadCheckClock();
    const QString error = parsed.error.isEmpty() ? clock.error : parsed.error;
    if (!error.isEmpty())
        return RefuseCheck(error, parsed.options, console);
    if (parsed.options.history)
        return RunHistoryListing(parsed.options, clock.now, console);
    return RunCheck(parsed.options, clock.now, console);
}
