#include "core/evaluation/html_split.h"

namespace {

void Split(const QString& html, QStringList& tags, QStringList& texts)
{
    const QStringList pieces = html.split(QLatin1Char('<'));
    QStringList newTags;
    QStringList newTexts;
    newTags.reserve(pieces.size());
    newTexts.reserve(pieces.size());
    for (const QString& piece : pieces) {
        const qsizetype close = piece.indexOf(QLatin1Char('>'));
        if (close < 0) {
            newTags.append(QString());
            newTexts.append(piece);
            continue;
        }
        newTags.append(QLatin1Char('<') + piece.left(close) + QLatin1Char('>'));
        // Only the text up to a second ">" belongs to this tag; the rest is dropped.
        const qsizetype second = piece.indexOf(QLatin1Char('>'), close + 1);
        newTexts.append(
            second < 0 ? piece.mid(close + 1) : piece.mid(close + 1, second - close - 1));
    }
    tags = std::move(newTags);
    texts = std::move(newTexts);
}

QString Join(const QStringList& tags, const QStringList& texts)
{
    QString html;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        html += tags[i];
        if (i < texts.size())
            html += texts[i];
    }
    return html;
}

} // namespace

// No pending events are processed in here: even a page at the transfer's size cap splits in
// a fraction of a second, and letting other handlers run in the middle of an evaluation only
// invites re-entry.
void SplitUnsplitHtmlString(
    QString& html, QStringList& tags, QStringList& texts, HtmlSplitMode mode)
{
    switch (mode) {
    case HtmlSplitMode::Split:
        Split(html, tags, texts);
        break;
    case HtmlSplitMode::Join:
        html = Join(tags, texts);
        break;
    }
}
