/*
 * Writes and reads colon-separated geometry records, and works out one layout pass from them.
 * AdjustLayout takes the recorded rectangles and the gap between the window's present outer size
 * and its recorded size. It never reads the controls' present geometry, so the caller can apply
 * the returned rectangles in any order and get the same layout.
 */
#include "core/geometry/resize_rules.h"

#include "core/settings/settings_store.h"
#include "core/text/number_text.h"
#include "core/text/string_helpers.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

const QString kSeparator = QStringLiteral(":");

// Reads one field, counted from 1 as ParseGeometryRecord passes it, in the system locale's number
// format. A text that does not parse, or that parses to infinity or NaN, gives nothing.
std::optional<double> RecordedValue(const QString& record, int field)
{
    const QString text = GetField(record, field, kSeparator);
    bool ok = false;
    const double value = QLocale::system().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString GeometryRecordText(const QRectF& twips)
{
    return RealNumberText(twips.left()) + kSeparator + RealNumberText(twips.top()) + kSeparator
        + RealNumberText(twips.width()) + kSeparator + RealNumberText(twips.height());
}

std::optional<QRectF> ParseGeometryRecord(const QString& record)
{
    std::array<double, 4> values {};
    // A single bad field drops the whole record. The order left, top, width, height matches the
    // order GeometryRecordText writes.
    for (int field = 1; field <= 4; ++field) {
        const std::optional<double> value = RecordedValue(record, field);
        if (!value)
            return std::nullopt;
        values[field - 1] = *value;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

LayoutPass AdjustLayout(const LayoutRecords& records, const QSizeF& windowOuterSize)
{
    LayoutPass pass;
    // Both deltas come from the size as it is, before either is corrected.
    pass.widthDelta = windowOuterSize.width() - records.window.width();
    pass.heightDelta = windowOuterSize.height() - records.window.height();
    // The layout does not follow a window smaller than recorded: the delta becomes zero and the
    // window goes back to its recorded width. Example: recorded 9000, outer 8400 gives a delta of
    // -600, which is clamped to 0, and windowWidth becomes 9000.
    if (pass.widthDelta < 0) {
        pass.widthDelta = 0;
        pass.windowWidth = records.window.width();
    }
    if (pass.heightDelta < 0) {
        pass.heightDelta = 0;
        pass.windowHeight = records.window.height();
    }

    const auto grown = [&pass](const QRectF& recorded) {
        return QRectF(recorded.left(), recorded.top(), recorded.width() + pass.widthDelta,
            recorded.height() + pass.heightDelta);
    };
    pass.frame1 = grown(records.frame1);
    pass.layer = grown(records.layer);
    pass.chart = grown(records.chart);
    // Frame2 keeps its recorded width and moves right by the width gain. Frame3 below also keeps
    // its size and only moves.
    pass.frame2 = QRectF(records.frame2.left() + pass.widthDelta, records.frame2.top(),
        records.frame2.width(), records.frame2.height() + pass.heightDelta);
    pass.frame3 = QRectF(records.frame3.left() + pass.widthDelta,
        records.frame3.top() + pass.heightDelta, records.frame3.width(), records.frame3.height());
    return pass;
}
