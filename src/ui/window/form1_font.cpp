/*
 * Chooses one point size for the window's font so that every caption fits the control it sits in.
 * The captions of the frames, option boxes, command buttons, read-only caption fields and no-data
 * notice are gathered, each with the width left for its text after the control's own margins and
 * with whether it is drawn bold. Sizes are then tried from the font's own size down in half-point
 * steps to 6 points. The first size at which no caption is too wide is set on the window.
 */
#include "ui/window/form1.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// For example, "&Prüfen" is measured as "Prüfen".
QString WithoutAccessKey(QString caption)
{
    // The access-key marker is not drawn.
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// The design's controls were laid out for a small system font. Fonts differ between machines,
// so take the largest size (from the default down) at which every caption fits its control.
void Form1::FitCaptionFont()
{
    struct Caption
    {
        QString text;
        double room;
        bool bold;
    };
    QList<Caption> captions;
    const QStyle* s = style();
    // A box's text starts after its indicator and the spacing beside it, so both are taken off the
    // box's width.
    const int boxIndicator = s->pixelMetric(QStyle::PM_IndicatorWidth)
        + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
    const int buttonMargin = 2 * s->pixelMetric(QStyle::PM_ButtonMargin) + 2;
    for (const QGroupBox* frame : {m_ui.frame1, m_ui.frame2, m_ui.frame3})
        captions.append({frame->title(), frame->width() - 12.0, true});
    for (const QCheckBox* box :
        {m_ui.usingLANChk, m_ui.proxyChk, m_ui.autoStartChk, m_ui.autoUnloadChk, m_ui.do3DChartChk})
        captions.append(
            {WithoutAccessKey(box->text()), double(box->width() - boxIndicator), false});
    for (const ButtonIndex index : kCommandButtons) {
        const QPushButton* button = m_ui.buttons[size_t(index)];
        captions.append({WithoutAccessKey(button->text()), double(button->width() - buttonMargin),
            button->font().bold()});
    }
    for (const FieldIndex index : {LoginField, PasswordField, LimitField, DomainField}) {
        const QLineEdit* caption = m_ui.captions[size_t(index)];
        captions.append({caption->text(), caption->width() - 8.0, false});
    }
    captions.append({m_ui.label1->text(), double(m_ui.label1->width()), false});

    QFont candidate = font();
    // pointSizeF is not positive when the font is sized in pixels; in that case the search starts
    // from 9 points.
    const double designSize = candidate.pointSizeF() > 0 ? candidate.pointSizeF() : 9.0;
    // Starting from 9 points, this tries 9, 8.5 and so on down to 6, seven sizes in all. If none
    // fits, candidate keeps 6 points, because the size is set before the test that fails.
    for (double size = designSize; size >= 6.0; size -= 0.5) {
        candidate.setPointSizeF(size);
        QFont bold = candidate;
        bold.setBold(true);
        const QFontMetricsF plainMetrics(candidate);
        const QFontMetricsF boldMetrics(bold);
        bool fits = true;
        // The first caption that is too wide ends the test for this size.
        for (const Caption& caption : captions) {
            const QFontMetricsF& metrics = caption.bold ? boldMetrics : plainMetrics;
            if (metrics.horizontalAdvance(caption.text) > caption.room) {
                fits = false;
                break;
            }
        }
        if (fits)
            break;
    }
    setFont(candidate);
}
