/*
 * Parses plugin-style ranges of the form [@]start:end with an optional % or mb unit, turns them
 * into megabyte ranges against the limit, and decides the state from them. ParseCheckThreshold
 * gives a CheckThreshold in per cent or megabytes. ThresholdMegabytes converts it using the limit.
 * RangeAlerts and TrafficState judge traffic against the converted ranges, and RangeText writes a
 * range back in its short form.
 */
#include "check/check_thresholds.h"

#include "core/text/number_text.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// One end of a range: a number that is not negative, and its unit if written.
struct RangeEnd
{
    std::optional<double> value;
    QString unit; // "", "%" or "mb"
};

// Accepts forms such as "5", "5.", ".5" or "5 MB", in any case and with blanks around them; there
// is no sign, so negative values fail. "~" is accepted only where infinityAllowed is set and gives
// an open end. Values above 1e15 are refused. The unit is lower-cased, so "MB" equals "mb".
std::optional<RangeEnd> ParseEnd(const QString& text, bool infinityAllowed)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*(%|mb)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (infinityAllowed && text.trimmed() == QLatin1String("~"))
        return RangeEnd {};
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value > 1e15)
        return std::nullopt;
    return RangeEnd {value, match.captured(2).toLower()};
}

} // namespace

// Examples: "80" gives 0 to 80, "10:" gives 10 to an open end, "~:50" gives an open start to 50,
// and "@" before any of them alerts inside the range instead. No unit means per cent. Text with an
// empty start, such as ":5", fails because ParseEnd rejects it.
std::optional<CheckThreshold> ParseCheckThreshold(const QString& text)
{
    QString rest = text.trimmed();
    CheckThreshold threshold;
    if (rest.startsWith(QLatin1Char('@'))) {
        threshold.inside = true;
        rest.remove(0, 1);
    }
    std::optional<RangeEnd> start = RangeEnd {0.0, QString()};
    std::optional<RangeEnd> end;
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        end = ParseEnd(rest, false);
    } else {
        start = ParseEnd(rest.left(colon), true);
        const QString endText = rest.mid(colon + 1);
        end = endText.trimmed().isEmpty() ? std::optional<RangeEnd>(RangeEnd {})
                                          : ParseEnd(endText, false);
    }
    if (!start || !end)
        return std::nullopt;
    // One unit for the range: written once, or the same at both ends.
    if (!start->unit.isEmpty() && !end->unit.isEmpty() && start->unit != end->unit)
        return std::nullopt;
    const QString unit = end->unit.isEmpty() ? start->unit : end->unit;
    threshold.unit = unit == QLatin1String("mb") ? CheckThreshold::Unit::Megabytes
                                                 : CheckThreshold::Unit::Percent;
    threshold.start = start->value;
    threshold.end = end->value;
    if (threshold.start && threshold.end && *threshold.start > *threshold.end)
        return std::nullopt;
    return threshold;
}

// Megabyte ends are taken as given; per-cent ends are scaled by the limit, so 90 with a limit of
// 2000 gives 1800 MB. Open ends stay open.
MegabyteRange ThresholdMegabytes(const CheckThreshold& threshold, float limit)
{
    const auto megabytes = [&](const std::optional<double>& value) -> std::optional<float> {
        if (!value)
            return std::nullopt;
        if (threshold.unit == CheckThreshold::Unit::Megabytes)
            return float(*value);
        // 90 / 100.0 is the same double as 0.9, so the default matches the window to the bit.
        return float(double(limit) * (*value / 100.0));
    };
    return {megabytes(threshold.start), megabytes(threshold.end), threshold.inside};
}

// Both ends are inclusive, and an open end always counts as met. Without @, the range alerts
// outside [start, end]: for 0 to 80 MB, traffic of 80 gives no alert and 80.5 does. With @, the
// range alerts inside it.
bool RangeAlerts(const MegabyteRange& range, float traffic)
{
    const bool aboveStart = !range.start || traffic >= *range.start;
    const bool belowEnd = !range.end || traffic <= *range.end;
    const bool within = aboveStart && belowEnd;
    return range.inside ? within : !within;
}

// Writes the short form. The start is left out when it is 0, there is no @ and there is an end, so
// {0, 80} gives "80", {10, open} gives "10:" and {open, 50} gives "~:50".
QString RangeText(const MegabyteRange& range)
{
    QString text = range.inside ? QStringLiteral("@") : QString();
    if (!range.start)
        text += QStringLiteral("~:");
    else if (*range.start != 0 || range.inside || !range.end)
        text += MachineNumber(*range.start) + QLatin1Char(':');
    if (range.end)
        text += MachineNumber(*range.end);
    return text;
}

CheckState TrafficState(float traffic, const MegabyteRange& warning, const MegabyteRange& critical)
{
    // Critical is tested first, so traffic that alerts both ranges is CRITICAL.
    if (RangeAlerts(critical, traffic))
        return CheckState::Critical;
    if (RangeAlerts(warning, traffic))
        return CheckState::Warning;
    return CheckState::Ok;
}

QString CheckStateName(CheckState state)
{
    switch (state) {
    case CheckState::Ok:
        return QStringLiteral("OK");
    case CheckState::Warning:
        return QStringLiteral("WARNING");
    case CheckState::Critical:
        return QStringLiteral("CRITICAL");
    case CheckState::Unknown:
        break;
    }
    // Any value outside the listed ones is named UNKNOWN too.
    return QStringLiteral("UNKNOWN");
}
