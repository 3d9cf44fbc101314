/*
 * Builds the real main window at each of five DejaVu Sans point sizes and checks that its captions
 * fit the widgets that carry them. The font is set for the whole application before the window is
 * built and put back afterwards. Check box texts get the width left after the indicator. Button
 * texts and field captions get their width less a few pixels, and group box titles get the full
 * frame width. Check boxes and push buttons must also be at least one font line tall.
 */
#include "support/form1_probe.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Strips every '&' before measuring, because the access-key marker is not painted; "&Prüfen" is
// measured as "Prüfen".
QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// The main window's captions at the fonts of a Debian desktop. The about dialog's are checked
// beside its other tests.
class TestCaptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mainWindowCaptionsFit_data()
    {
        QTest::addColumn<double>("pointSize");
        for (const double size : {9.0, 10.0, 11.0, 13.5, 16.5})
            QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(size))) << size;
    }
    void mainWindowCaptionsFit()
    {
        QFETCH(double, pointSize);
        // Kept so that the font can be put back at the end.
        const QFont before = QApplication::font();
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSizeF(pointSize);
        // Set before the window is built, so that its widgets take this font when they are
        // created.
        QApplication::setFont(desktop);
        {
            Form1Run::ForgetEverything();
            Form1Run run;
            Form1& form = *run.form;
            const QStyle* style = form.style();
            // The horizontal space a check box uses before its text: the indicator plus the gap to
            // the label. Only the rest of the box's width is left for the text.
            const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            // Reports an overflow with both widths, for example "Prüfen: 58 px in 52 px", so a
            // failing row names the caption that did not fit.
            const auto fits = [](const QWidget* widget, const QString& text, int room) {
                const int needed = widget->fontMetrics().horizontalAdvance(text);
                if (needed > room)
                    qWarning("%s: %d px in %d px", qPrintable(text), needed, room);
                return needed <= room;
            };
            for (const QCheckBox* box :
                {Probe(form).UsingLANChk(), Probe(form).ProxyChk(), Probe(form).AutoStartChk(),
                    Probe(form).AutoUnloadChk(), Probe(form).Do3DChartChk()})
                QVERIFY(fits(box, WithoutAccessKey(box->text()), box->width() - indicator));
            for (const ButtonIndex index : kCommandButtons)
                QVERIFY(
                    fits(Probe(form).Btn(index), WithoutAccessKey(Probe(form).Btn(index)->text()),
                        Probe(form).Btn(index)->width() - 4));
            for (const FieldIndex index : {LoginField, PasswordField, LimitField, DomainField})
                QVERIFY(
                    fits(Probe(form).FieldCaption(index), Probe(form).FieldCaption(index)->text(),
                        Probe(form).FieldCaption(index)->width() - 6));
            // Group box titles are measured against the whole frame width, with no margin taken
            // off.
            for (const QGroupBox* frame :
                {Probe(form).Frame1(), Probe(form).Frame2(), Probe(form).Frame3()})
                QVERIFY(fits(frame, frame->title(), frame->width()));
            // Every caption line also fits its height.
            for (const QWidget* widget : form.findChildren<QWidget*>()) {
                // Only check boxes and push buttons are held to the height of one font line; every
                // other widget is passed over.
                if (qobject_cast<const QCheckBox*>(widget)
                    || qobject_cast<const QPushButton*>(widget))
                    QVERIFY(widget->fontMetrics().height() <= widget->height());
            }
        }
        QApplication::setFont(before);
    }
};

QUORVANE_TEST_MAIN(TestCaptions, QApplication)
#include "test_captions.moc"
