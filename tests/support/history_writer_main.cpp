// Helper of test_history_store: stores COUNT samples of DOMAIN in the history file PATH, ten
// minutes apart from START_MS (UTC milliseconds), the i-th with i MB. With --wait it first
// waits for a line on standard input, so that two copies can be let go at the same moment.
// Prints each report as "report: …" and at the end "stored N"; exits 0 whatever the history
// did, as a check would go on.
#include "store/history_store.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool wait = args.removeAll(QStringLiteral("--wait")) > 0;
    if (args.size() != 5)
        return 2;
    const QString& path = args[1];
    const QString& domain = args[2];
    const int count = args[3].toInt();
    const qint64 start = args[4].toLongLong();
    if (wait) {
        std::puts("ready");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    }

    HistoryStore store(path);
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        HistorySample sample;
        sample.time = QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 600000, Qt::UTC);
        sample.domain = domain;
        sample.monthLabel = QStringLiteral("dezember 2026");
        sample.traffic = i;
        sample.limit = 1300;
        const HistoryStatus status = store.StoreSample(sample);
        if (!status.report.isEmpty())
            std::printf("report: %s\n", qPrintable(status.report));
        stored += status.ok ? 1 : 0;
    }
    std::printf("stored %d\n", stored);
    return 0;
}
