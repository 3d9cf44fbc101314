#pragma once

#include "core/evaluation/page_decoding.h"
#include "core/evaluation/page_evaluation.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A received page as the evaluation takes it: in its bytes where their charset lets them be
// read as they are (ChoosePageCharset), which spares the decoded copy of twice the size;
// decoded otherwise.
struct PageBody
{
    QByteArray bytes; // the page as received, unless charset is Other
    PageCharset charset = PageCharset::Other;
    QString text; // the decoded page, with PageCharset::Other

    // Bytes, or characters of the decoded page.
    qsizetype Size() const { return charset == PageCharset::Other ? text.size() : bytes.size(); }
};

// The body as received, with the Content-Type header's value.
PageBody ReceivedPageBody(QByteArray bytes, const QByteArray& contentType);
// A text that stands for a page, a failure's say.
PageBody PageBodyText(QString text);

// EvaluateStatisticsPage on what the page reads as.
std::optional<PageEvaluation> EvaluatePageBody(const PageBody& body);
