// Filling the 2D chart from evaluated rows to a painted frame, with ordinary and hostile
// tables, each beside the 12-month fill measured in the same run; the process's memory after
// each case against its idle memory before any chart was made.
#include "ui/chart/traffic_chart.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// VmRSS or VmHWM of this process in MB.
double StatusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Lets the next VmHWM show the peak of what follows only.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double g_idleMegabytes = 0;

TrafficRows Months(qsizetype count)
{
    static const char* const kNames[] = {"januar", "februar", "märz", "april", "mai", "juni",
        "juli", "august", "september", "oktober", "november", "dezember"};
    TrafficRows rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(TrafficRow {
            QString::fromUtf8("%1 %2").arg(QString::fromUtf8(kNames[i % 12])).arg(1990 + i / 12),
            float(100 + (i * 37) % 900)});
    return rows;
}

// One fill as the program does it, then one frame painted from the chart's scene.
void FillAndPaint(TrafficChart& chart, QImage& frame, const TrafficRows& rows)
{
    chart.FillTrafficChart(rows, 1000.0f);
    // The chart lays itself out on posted events, as it would in the program's event loop.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    frame.fill(Qt::white);
    QPainter painter(&frame);
    chart.render(&painter);
}

double SecondsPerFill(TrafficChart& chart, QImage& frame, const TrafficRows& rows)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const double start = CpuSeconds();
        FillAndPaint(chart, frame, rows);
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

void FillChart(benchmark::State& state, const TrafficRows& rows)
{
    TrafficChart chart;
    chart.resize(420, 330); // about the chart pane's size in the main window
    chart.show();
    QImage frame(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double twelve = SecondsPerFill(chart, frame, Months(12));

    ResetPeak();
    const double start = CpuSeconds();
    for (auto _ : state)
        FillAndPaint(chart, frame, rows);
    const double each = (CpuSeconds() - start) / double(state.iterations());
    state.counters["x_12_months"] = each / twelve;
    state.counters["rss_MB"] = StatusMegabytes("VmRSS:");
    state.counters["peak_over_idle_MB"] = StatusMegabytes("VmHWM:") - g_idleMegabytes;
}

void BM_FillChart_Months(benchmark::State& state)
{
    FillChart(state, Months(state.range(0)));
}

void BM_FillChart_1MiBLabel(benchmark::State& state)
{
    TrafficRows rows = Months(12);
    rows[11].label = QString(1 << 20, QLatin1Char('W'));
    FillChart(state, rows);
}

} // namespace

BENCHMARK(BM_FillChart_Months)->Arg(12)->Arg(240)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillChart_1MiBLabel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Idle: the application up, no chart made yet (nor its module loaded).
    g_idleMegabytes = StatusMegabytes("VmRSS:");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext(
        "idle_rss_MB", QByteArray::number(g_idleMegabytes, 'f', 1).toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
