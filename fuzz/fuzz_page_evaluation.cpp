// The one-pass page evaluation against the step-by-step form it replaced: the same verdict
// and the same rows, label by label and bit for bit in the traffic, for every text; and the
// same pass over a body's bytes against the reference on the decoded body.
#include "core/evaluation/page_decoding.h"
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

void Compare(
    const std::optional<PageEvaluation>& fast, const std::optional<PageEvaluation>& reference)
{
    if (fast.has_value() != reference.has_value())
        Differ("evaluable or not");
    if (!fast)
        return;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = FuzzText(data, size);
    Compare(EvaluateStatisticsPage(page), EvaluateStatisticsPageReference(page));
    // The same bytes as a body, with no charset named (valid UTF-8, or Windows-1252) and as
    // one that says it is Latin-1.
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& contentType :
        {QByteArray("text/html"), QByteArray("text/html; charset=ISO-8859-1")}) {
        const PageCharset charset = ChoosePageCharset(body, contentType);
        if (charset != PageCharset::Other)
            Compare(EvaluateStatisticsPageBytes(body, charset),
                EvaluateStatisticsPageReference(DecodePageBytes(body, contentType)));
    }
    return 0;
}
