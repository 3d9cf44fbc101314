#include "support/isolated_home.h"
#include "ui/chart/traffic_chart.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

QPalette DarkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    return dark;
}

// The contrast of two colours as the accessibility guidelines reckon it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The chart on the screen follows the desktop's palette, also when it changes while shown.
class TestChartPalette : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsThePalette()
    {
        const QPalette light = QApplication::style()->standardPalette();
        QApplication::setPalette(DarkPalette());
        TrafficChart chart;
        chart.resize(300, 400);
        chart.ShowForecast(2500.0, QString());
        chart.FillTrafficChart({{"mai 2004", 987.0f}, {"juni 2004", 1234.56f}}, 2000.0f);
        VerifyLook(chart, true);

        QApplication::setPalette(light);
        VerifyLook(chart, false);
        QApplication::setPalette(DarkPalette());
        VerifyLook(chart, true);
        QApplication::setPalette(light);
    }

private:
    static void VerifyLook(TrafficChart& chart, bool dark)
    {
        // The chart as it is painted: its corner is chart background.
        // The application's palette reaches the widgets through posted events.
        QCoreApplication::processEvents();
        const QImage shot = chart.grab().toImage();
        const int background = QColor(shot.pixel(4, 4)).lightness();
        QVERIFY2(
            dark ? background < 80 : background > 200, qPrintable(QString::number(background)));
        // Every axis text stands out from that background.
        const QList<QAbstractAxis*> axes = chart.Chart2D()->axes();
        QCOMPARE(axes.size(), 2);
        for (QAbstractAxis* axis : axes) {
            const int text = axis->labelsBrush().color().lightness();
            QVERIFY2(qAbs(text - background) > 120, qPrintable(QString::number(text)));
            QCOMPARE(axis->titleBrush().color().lightness(), text);
        }
        const int title = chart.Chart2D()->titleBrush().color().lightness();
        QVERIFY(qAbs(title - background) > 120);
        // The forecast's outline stands out from the background at its top and its bottom,
        // as a graphic must (3:1), and its legend entry is a dashed line like the outline.
        const QColor outline = chart.ForecastOutline()->pen().color();
        for (const QColor& behind :
            {QColor(shot.pixel(4, 4)), QColor(shot.pixel(4, shot.height() - 5))}) {
            const double ratio = ContrastRatio(outline, behind);
            QVERIFY2(ratio >= 3.0,
                qPrintable(
                    QStringLiteral("%1 on %2: %3").arg(outline.name(), behind.name()).arg(ratio)));
        }
        const QList<QLegendMarker*> markers
            = chart.Chart2D()->legend()->markers(chart.ForecastOutline());
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers[0]->shape(), QLegend::MarkerShapeFromSeries);
    }
};

QUORVANE_TEST_MAIN(TestChartPalette, QApplication)
#include "test_chart_palette.moc"
