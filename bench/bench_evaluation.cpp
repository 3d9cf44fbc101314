// The page evaluation against the floor of a single memchr pass over the same UTF-16 buffer;
// scrambling round trips and placeholder formatting beside it.
#include "core/evaluation/formats/format_list.h"
#include "core/evaluation/page_decoding.h"
#include "core/evaluation/page_evaluation.h"
#include "core/evaluation/page_evaluation_reference.h"
#include "core/settings/scramble.h"
#include "core/text/placeholders.h"
#include "generated_pages.h"
#include "statistics_page.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>

namespace {

// The thread's own CPU time: the machine is shared, and time spent waiting for a core would
// otherwise count against whichever loop happened to be preempted.
double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

const QString& Page(qsizetype chars, qsizetype months = 0)
{
    static std::map<std::pair<qsizetype, qsizetype>, QString> pages;
    QString& page = pages[{chars, months}];
    if (page.isEmpty()) {
        page = StatisticsPage(chars, months);
        if (!EvaluateStatisticsPage(page))
            qFatal("generated page is not evaluable");
    }
    return page;
}

const void* MemchrPass(const QString& page)
{
    // 0xFF is in no code unit of the generated pages: the whole buffer is read.
    return std::memchr(page.constData(), 0xFF, size_t(page.size()) * sizeof(QChar));
}

// Passes of memchr over the page between two reads of the clock: as many as take 2 ms. The
// thread CPU clock is a system call that costs more than a pass over a 1 KB page, so a fixed
// small batch would time the clock as much as the pass.
int MemchrBatch(const QString& page)
{
    for (int batch = 1;; batch *= 2) {
        const double start = CpuSeconds();
        for (int pass = 0; pass < batch; ++pass)
            benchmark::DoNotOptimize(MemchrPass(page));
        if (CpuSeconds() - start >= 0.002 || batch >= (1 << 30))
            return batch;
    }
}

double MemchrSeconds(const QString& page)
{
    const int batch = MemchrBatch(page);
    // The best of a few batches.
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const double start = CpuSeconds();
        for (int pass = 0; pass < batch; ++pass)
            benchmark::DoNotOptimize(MemchrPass(page));
        best = std::min(best, (CpuSeconds() - start) / batch);
    }
    return best;
}

template <auto Evaluate> void EvaluatePage(benchmark::State& state, const QString& page)
{
    const double floor = MemchrSeconds(page);
    const double start = CpuSeconds();
    for (auto _ : state) {
        auto result = Evaluate(page);
        benchmark::DoNotOptimize(result);
    }
    const double total = CpuSeconds() - start;
    state.SetBytesProcessed(state.iterations() * page.size() * qsizetype(sizeof(QChar)));
    state.counters["chars"] = double(page.size());
    // Time per evaluation over the best memchr pass, both in CPU time.
    state.counters["x_memchr"] = total / double(state.iterations()) / floor;
}

void BM_Memchr(benchmark::State& state)
{
    const QString& page = Page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MemchrPass(page));
    state.SetBytesProcessed(state.iterations() * page.size() * qsizetype(sizeof(QChar)));
}

void BM_Evaluate(benchmark::State& state)
{
    EvaluatePage<EvaluateStatisticsPage>(state, Page(state.range(0)));
}

void BM_EvaluateReference(benchmark::State& state)
{
    EvaluatePage<EvaluateStatisticsPageReference>(state, Page(state.range(0)));
}

// The same page as the UTF-8 body the check receives, read in its bytes.
void BM_EvaluateBytes(benchmark::State& state)
{
    const QByteArray body = Page(state.range(0)).toUtf8();
    const double start = CpuSeconds();
    for (auto _ : state) {
        auto result = EvaluateStatisticsPageBytes(body, PageCharset::Utf8);
        benchmark::DoNotOptimize(result);
    }
    const double total = CpuSeconds() - start;
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["chars"] = double(body.size());
    state.counters["x_memchr"]
        = total / double(state.iterations()) / MemchrSeconds(Page(state.range(0)));
}

// Each format through the reading the query calls, on the UTF-8 body the transfer hands
// over: recognising the page, then its months. ms_per_MB compares the formats' time per MB.
void ReadFormat(benchmark::State& state, const QByteArray& bytes)
{
    const PageBody body = ReceivedPageBody(bytes, "text/html; charset=utf-8");
    if (!ReadStatisticsPage(body).evaluation)
        qFatal("generated page is not evaluable");
    const double start = CpuSeconds();
    for (auto _ : state) {
        auto result = ReadStatisticsPage(body);
        benchmark::DoNotOptimize(result);
    }
    const double total = CpuSeconds() - start;
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["bytes"] = double(bytes.size());
    state.counters["ms_per_MB"]
        = total / double(state.iterations()) * 1e3 / (double(bytes.size()) / 1e6);
}

void BM_Format_Original(benchmark::State& state)
{
    ReadFormat(state, Page(state.range(0)).toUtf8());
}

void BM_Format_Webalizer(benchmark::State& state)
{
    ReadFormat(state, WebalizerBenchPage(state.range(0)));
}

void BM_Format_AWStats(benchmark::State& state)
{
    ReadFormat(state, AwstatsBenchPage(state.range(0)));
}

constexpr qsizetype kMaxMonths = 32767;

void BM_Memchr_32767Months(benchmark::State& state)
{
    const QString& page = Page(0, kMaxMonths);
    for (auto _ : state)
        benchmark::DoNotOptimize(MemchrPass(page));
    state.SetBytesProcessed(state.iterations() * page.size() * qsizetype(sizeof(QChar)));
}

void BM_Evaluate_32767Months(benchmark::State& state)
{
    EvaluatePage<EvaluateStatisticsPage>(state, Page(0, kMaxMonths));
}

void BM_EvaluateReference_32767Months(benchmark::State& state)
{
    EvaluatePage<EvaluateStatisticsPageReference>(state, Page(0, kMaxMonths));
}

void BM_ScrambleRoundTrip(benchmark::State& state)
{
    QString text;
    for (qsizetype i = 0; i < state.range(0); ++i)
        text += QChar(u"Passwort-äöü#1"[i % 14]);
    for (auto _ : state) {
        const QString back = ScrambleText(ScrambleText(text, true), false);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FormatPlaceholders_Warning(benchmark::State& state)
{
    const QString warning = QString::fromUtf8(
        "Warnung:\\n\\nDas Traffic-Limit für diese Website liegt bei %2 MB.\\n\\nZurzeit sind "
        "bereits %1 MB aufgelaufen!");
    const QStringList values = {QStringLiteral("1234,56"), QStringLiteral("1300")};
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPlaceholders(warning, values));
}

void BM_FormatPlaceholders_Address(benchmark::State& state)
{
    const QString address = QStringLiteral("http://%2:%3@%1/logs/traffic.html");
    const QStringList values
        = {QStringLiteral("www.beispiel.de"), QStringLiteral("kunde"), QStringLiteral("geheim\\n")};
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPlaceholders(address, values));
}

} // namespace

// 1 KB to 32 MB of page text in steps of 32, so neighbouring sizes show the growth.
BENCHMARK(BM_Memchr)->RangeMultiplier(32)->Range(1 << 10, 32 << 20);
BENCHMARK(BM_Evaluate)->RangeMultiplier(32)->Range(1 << 10, 32 << 20);
BENCHMARK(BM_EvaluateReference)->RangeMultiplier(32)->Range(1 << 10, 32 << 20);
BENCHMARK(BM_EvaluateBytes)->RangeMultiplier(32)->Range(1 << 10, 32 << 20);
BENCHMARK(BM_Format_Original)->Arg(32 << 10)->Arg(1 << 20);
BENCHMARK(BM_Format_Webalizer)->Arg(32 << 10)->Arg(1 << 20);
BENCHMARK(BM_Format_AWStats)->Arg(32 << 10)->Arg(1 << 20);
BENCHMARK(BM_Memchr_32767Months);
BENCHMARK(BM_Evaluate_32767Months);
BENCHMARK(BM_EvaluateReference_32767Months);
BENCHMARK(BM_ScrambleRoundTrip)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_FormatPlaceholders_Warning);
BENCHMARK(BM_FormatPlaceholders_Address);

BENCHMARK_MAIN();
