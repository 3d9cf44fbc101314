#include "ui/window/resize_layout.h"

#include "core/geometry/resize_rules.h"
#include "core/geometry/twips.h"

#include <QWidget>

#include <optional>

namespace {

constexpr const char* kTag = "Tag";
// The window's frame at record time. The window system adds the frame only when the window is
// first shown, after the record was made at load time; measuring the outer size with the
// recorded frame keeps the frame's arrival from counting as a resize.
constexpr const char* kRecordedFrame = "TagFrame";

QRectF TwipsOf(const QRect& pixels)
{
    return QRectF(PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y()),
        PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

QRect PixelsOf(const QRectF& twips)
{
    return TwipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

void RecordGeometry(QWidget* widget, const QRect& pixels)
{
    widget->setProperty(kTag, GeometryRecordText(TwipsOf(pixels)));
}

std::optional<QRectF> Recorded(const QWidget* widget)
{
    return ParseGeometryRecord(widget->property(kTag).toString());
}

QSize RecordedFrame(const QWidget* window)
{
    const QSize frame = window->property(kRecordedFrame).toSize();
    return frame.isValid() ? frame : QSize(0, 0);
}

std::optional<LayoutRecords> AllRecords(const ResizeTargets& t)
{
    const auto window = Recorded(t.window);
    const auto frame1 = Recorded(t.frame1);
    const auto layer = Recorded(t.layer);
    const auto chart = Recorded(t.chart);
    const auto frame2 = Recorded(t.frame2);
    const auto frame3 = Recorded(t.frame3);
    if (!window || !frame1 || !layer || !chart || !frame2 || !frame3)
        return std::nullopt;
    return LayoutRecords {*window, *frame1, *layer, *chart, *frame2, *frame3};
}

void RecordPass(const ResizeTargets& t)
{
    RecordGeometry(t.window, t.window->frameGeometry());
    t.window->setProperty(kRecordedFrame, t.window->frameGeometry().size() - t.window->size());
    for (QWidget* control : {t.frame1, t.frame2, t.frame3, t.layer, t.chart})
        RecordGeometry(control, control->geometry());
}

void AdjustPass(const ResizeTargets& t)
{
    // Without records there is no baseline to adjust to; the window records at load time.
    const std::optional<LayoutRecords> records = AllRecords(t);
    if (!records || t.window->isMinimized())
        return;
    const QSize frame = RecordedFrame(t.window);
    const QSize outer = t.window->size() + frame;
    const LayoutPass pass = AdjustLayout(
        *records, QSizeF(PixelsToTwips(outer.width()), PixelsToTwips(outer.height())));

    if (pass.windowWidth || pass.windowHeight) {
        QSize inner = t.window->size();
        if (pass.windowWidth)
            inner.setWidth(TwipsToPixels(*pass.windowWidth) - frame.width());
        if (pass.windowHeight)
            inner.setHeight(TwipsToPixels(*pass.windowHeight) - frame.height());
        // May run a nested pass at the corrected size; it computes what follows here too.
        t.window->resize(inner);
    }
    t.frame1->setGeometry(PixelsOf(pass.frame1));
    t.layer->setGeometry(PixelsOf(pass.layer));
    t.chart->setGeometry(PixelsOf(pass.chart));
    t.frame2->setGeometry(PixelsOf(pass.frame2));
    t.frame3->setGeometry(PixelsOf(pass.frame3));
}

} // namespace

void ResizeAllControls(const ResizeTargets& targets, int recordFlag)
{
    for (const QWidget* widget : {targets.window, targets.frame1, targets.layer, targets.chart,
             targets.frame2, targets.frame3}) {
        if (!widget)
            return;
    }
    if (recordFlag == kRecordLayout)
        RecordPass(targets);
    else
        AdjustPass(targets);
}
