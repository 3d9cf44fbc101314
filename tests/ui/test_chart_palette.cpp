#include "support/isolated_home.h"
#include "ui/chart/traffic_chart.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QStyle>

namespace {

QPalette DarkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    return dark;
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
    }
};

QUORVANE_TEST_MAIN(TestChartPalette, QApplication)
#include "test_chart_palette.moc"
