// The one-pass page evaluation against the step-by-step form it replaced: the same verdict
// and the same rows, label by label and bit for bit in the traffic, for every text.
#include "core/evaluation/page_evaluation.h"
#include "core/evaluation/page_evaluation_reference.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void Differ(const char* what)
{
    std::fprintf(stderr, "page evaluation differs from the reference: %s\n", what);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = FuzzText(data, size);
    const std::optional<PageEvaluation> fast = EvaluateStatisticsPage(page);
    const std::optional<PageEvaluation> reference = EvaluateStatisticsPageReference(page);
    if (fast.has_value() != reference.has_value())
        Differ("evaluable or not");
    if (!fast)
        return 0;
    if (fast->rows.size() != reference->rows.size())
        Differ("number of rows");
    for (qsizetype i = 0; i < fast->rows.size(); ++i) {
        if (fast->rows[i].label != reference->rows[i].label)
            Differ("label");
        if (!SameFloat(fast->rows[i].traffic, reference->rows[i].traffic))
            Differ("traffic");
    }
    if (!SameFloat(fast->currentTraffic, reference->currentTraffic))
        Differ("current traffic");
    return 0;
}
