#include "core/evaluation/page_body.h"

PageBody ReceivedPageBody(QByteArray bytes, const QByteArray& contentType)
{
    PageBody body;
    body.charset = ChoosePageCharset(bytes, contentType);
    if (body.charset == PageCharset::Other)
        body.text = DecodePageBytes(bytes, contentType);
    else
        body.bytes = std::move(bytes);
    return body;
}

PageBody PageBodyText(QString text)
{
    // The charset stays Other, so EvaluatePageBody reads the text.
    PageBody body;
    body.text = std::move(text);
    return body;
}

std::optional<PageEvaluation> EvaluatePageBody(const PageBody& body)
{
    if (body.charset == PageCharset::Other)
        return EvaluateStatisticsPage(body.text);
    return EvaluateStatisticsPageBytes(body.bytes, body.charset);
}
