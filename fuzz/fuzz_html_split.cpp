// Splitting never loses the structure it promises, and split-then-join gives the input back
// exactly when the text before the first "<" holds no ">" and every "<" is followed by exactly
// one ">" before the next "<".
#include "core/evaluation/html_split.h"
#include "fuzz_input.h"

#include <cstdlib>

namespace {

bool JoinRestoresInput(const QString& html)
{
    const qsizetype firstOpen = html.indexOf(QLatin1Char('<'));
    if (QStringView(html).left(firstOpen < 0 ? html.size() : firstOpen).contains(u'>'))
        return false;
    int closesSinceOpen = 1;
    for (const QChar c : html) {
        if (c == QLatin1Char('<')) {
            if (closesSinceOpen != 1)
                return false;
            closesSinceOpen = 0;
        } else if (c == QLatin1Char('>')) {
            ++closesSinceOpen;
        }
    }
    return closesSinceOpen == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString html = FuzzText(data, size);
    const QString original = html;
    QStringList tags;
    QStringList texts;
    SplitUnsplitHtmlString(html, tags, texts, HtmlSplitMode::Split);
    if (html != original)
        abort(); // split must not touch its input
    if (tags.size() != html.count(QLatin1Char('<')) + 1 || texts.size() != tags.size())
        abort();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (texts[i].contains(QLatin1Char('<')) || texts[i].contains(QLatin1Char('>')))
            abort();
        if (!tags[i].isEmpty()
            && (!tags[i].startsWith(QLatin1Char('<')) || !tags[i].endsWith(QLatin1Char('>'))))
            abort();
    }

    QString joined;
    SplitUnsplitHtmlString(joined, tags, texts, HtmlSplitMode::Join);
    if (JoinRestoresInput(original) && joined != original)
        abort();
    return 0;
}
