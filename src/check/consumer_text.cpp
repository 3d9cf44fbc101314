/*
 * Rewrites outside text one UTF-16 unit at a time, so the check's outputs stay valid UTF-8 on a
 * single line; ConsumerLabel then trims the result and cuts it as the chart does.
 */
#include "check/consumer_text.h"

#include "core/chart/chart_data.h"

namespace {

constexpr QChar kReplacement(0xFFFD);

bool BreaksLine(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85
        || c == 0x2028 || c == 0x2029;
}

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString ConsumerText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole and both units are used up. A high surrogate at the end, or
        // one before a unit that is not a low surrogate, falls to the next branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
        } else if (c.isSurrogate()) {
            safe += kReplacement;
        } else if (BreaksLine(c.unicode())) {
            safe += QLatin1Char(' ');
        } else if (IsControl(c.unicode())) {
            safe += kReplacement;
        } else {
            safe += c;
        }
    }
    return safe;
}

QString ConsumerLabel(const QString& label)
{
    return CutChartLabel(ConsumerText(label).trimmed());
}
