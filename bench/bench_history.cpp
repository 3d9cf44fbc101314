// The history file: what storing one sample costs (median, as a check pays it, with the load
// of the shared machine beside it), and how large the file of one domain grows after a year of
// hourly checks (and after two, where the 400-day bound holds it).
#include "core/history/history_bounds.h"
#include "store/history_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A fixed UTC start makes every sample time, and so the file's contents, the same from run to run.
const QDateTime kStart(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// Sample for hour h: its time is kStart plus h × 3600 seconds and its traffic is h × 0.37, so hour
// 24 gives 2 January 00:00 UTC with 8.88; the other fields are the same for every hour.
HistorySample HourlySample(qint64 hour)
{
    return {kStart.addSecs(hour * 3600), QStringLiteral("example.org"),
        QStringLiteral("dezember 2026"), double(hour) * 0.37, 1300};
}

double LoadAverage()
{
    // getloadavg returns how many averages it filled, so anything but 1 gives -1, which keeps a
    // failed read apart from a real idle load of 0.
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Taken by value, so sorting never reorders the caller's vector.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper middle: {1, 2, 3, 4} gives index 2, the value 3.
    return values[values.size() / 2];
}

// Stores one hourly sample after `prefill` others, each with the clock at its own moment.
void BM_StoreSample(benchmark::State& state)
{
    QTemporaryDir dir;
    // The file lives inside the temporary directory, which is removed with it when the benchmark
    // returns.
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    qint64 hour = 0;
    QDateTime now = kStart;
    // The store's clock captures `now` by reference, so each assignment below is the time the
    // store sees for the next sample.
    HistoryStore store(path, [&now] { return now; });
    // The prefill is not timed; Arg(24 * 365) puts 8760 samples in the file before the first
    // measured store.
    for (; hour < state.range(0); ++hour) {
        now = HourlySample(hour).time;
        store.StoreSample(HourlySample(hour));
    }
    std::vector<double> milliseconds;
    for (auto _ : state) {
        now = HourlySample(hour).time;
        // Only StoreSample itself is timed, each call on its own, so that the median below
        // excludes the loop's other work.
        const auto begin = std::chrono::steady_clock::now();
        // hour++ gives each iteration a new hour after the last prefilled one.
        const HistoryStatus status = store.StoreSample(HourlySample(hour++));
        const auto end = std::chrono::steady_clock::now();
        // A failed store ends the run with the store's own report instead of timing further
        // failures.
        if (!status.ok) {
            state.SkipWithError(qPrintable(status.report));
            break;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    // The median, not the mean, so a few stores slowed by other load on the machine do not set the
    // figure.
    state.counters["median_ms"] = Median(milliseconds);
    state.counters["load_1min"] = LoadAverage();
}

// `range(0)` days of hourly checks of one domain; the file's size once the store is closed.
void BM_HourlyChecks(benchmark::State& state)
{
    const qint64 hours = state.range(0) * 24;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        std::vector<double> milliseconds;
        qint64 kept = 0;
        {
            QDateTime now = kStart;
            HistoryStore store(path, [&now] { return now; });
            for (qint64 hour = 0; hour < hours; ++hour) {
                now = HourlySample(hour).time;
                const auto begin = std::chrono::steady_clock::now();
                store.StoreSample(HourlySample(hour));
                milliseconds.push_back(std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - begin)
                                           .count());
            }
            // Counted while the store is open; with bounds applied this can be fewer than the
            // hours stored.
            kept = store.ReadSamples(QStringLiteral("example.org")).samples.size();
        }
        const qint64 bytes = QFileInfo(path).size();
        // A journal still beside the file after closing is reported in the printed line.
        const bool journalLeft = QFileInfo::exists(path + QStringLiteral("-wal"));
        state.counters["file_KiB"] = double(bytes) / 1024;
        state.counters["samples_kept"] = double(kept);
        // Dividing by at least 1 keeps an empty store from dividing by zero.
        state.counters["bytes_per_sample"] = double(bytes) / double(std::max<qint64>(kept, 1));
        state.counters["median_store_ms"] = Median(milliseconds);
        state.counters["load_1min"] = LoadAverage();
        std::printf("history file after %lld days of hourly checks: %lld bytes (%.1f KiB), %lld "
                    "samples kept%s\n",
            static_cast<long long>(state.range(0)), static_cast<long long>(bytes),
            double(bytes) / 1024, static_cast<long long>(kept),
            journalLeft ? ", a journal left beside it" : "");
    }
}

} // namespace

BENCHMARK(BM_StoreSample)->Arg(0)->Arg(24 * 365)->Unit(benchmark::kMillisecond);
// One iteration each, since one already stores 8760 samples (365 days) or 17520 (730 days).
BENCHMARK(BM_HourlyChecks)->Arg(365)->Arg(730)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The load before any benchmark runs, as a baseline for the per-case load counters.
    benchmark::AddCustomContext("load_average_1min_at_start", std::to_string(LoadAverage()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
