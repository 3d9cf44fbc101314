#pragma once

#include "core/evaluation/page_evaluation.h"

// The evaluation written step by step on whole strings: lower-case the page, cut out the
// table, replace the row and cell ends, strip the tags, split into rows and cells. Slow, but
// plain to read; the fuzzer holds EvaluateStatisticsPage to exactly its results.
std::optional<PageEvaluation> EvaluateStatisticsPageReference(const QString& page);
