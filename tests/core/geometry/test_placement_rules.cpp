#include "core/geometry/placement_rules.h"
#include "support/isolated_home.h"

#include <QRectF>

namespace {

// 640 x 512 pixels: a 1280 x 1024 screen at scale 2.
const QSizeF kScreen(9600, 7680);
// 512 x 384 pixels: a 1024 x 768 screen at scale 2, smaller than the main window can be.
const QSizeF kSmallScreen(7680, 5760);
// The main window's designed size, which is also its smallest.
const QSizeF kMinimum(8370, 6285);

} // namespace

class TestPlacementRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fittedOnScreen_data();
    void fittedOnScreen();
};

void TestPlacementRules::fittedOnScreen_data()
{
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("minimum");
    QTest::addColumn<QRectF>("fitted");

    const QSizeF none(0, 0);
    QTest::newRow("on the screen already")
        << QRectF(300, 450, 6000, 4500) << kScreen << none << QRectF(300, 450, 6000, 4500);
    QTest::newRow("touching the bottom-right corner")
        << QRectF(1230, 1395, 8370, 6285) << kScreen << kMinimum << QRectF(1230, 1395, 8370, 6285);
    // Stored on a larger screen: the corner is on this one, two thirds of the window are not.
    QTest::newRow("beyond the right and bottom edges")
        << QRectF(5415, 4650, 8370, 6285) << kScreen << kMinimum << QRectF(1230, 1395, 8370, 6285);
    QTest::newRow("beyond the right edge only")
        << QRectF(5415, 150, 6000, 4500) << kScreen << none << QRectF(3600, 150, 6000, 4500);
    QTest::newRow("beyond the top-left corner")
        << QRectF(-600, -15, 6000, 4500) << kScreen << none << QRectF(0, 0, 6000, 4500);
    QTest::newRow("larger than the screen: shrunk to it")
        << QRectF(300, 450, 12000, 9000) << kScreen << kMinimum << QRectF(0, 0, 9600, 7680);
    QTest::newRow("wider only: shrunk in width only")
        << QRectF(300, 450, 12000, 6300) << kScreen << kMinimum << QRectF(0, 450, 9600, 6300);
    QTest::newRow("never below the minimum, at the top-left corner")
        << QRectF(1500, 1500, 12000, 9000) << kSmallScreen << kMinimum << QRectF(0, 0, 8370, 6285);
    QTest::newRow("screen as large as the window")
        << QRectF(15, 30, 7680, 5760) << kSmallScreen << none << QRectF(0, 0, 7680, 5760);
    QTest::newRow("smaller than the minimum grows to it")
        << QRectF(150, 150, 6000, 4500) << kScreen << kMinimum << QRectF(150, 150, 8370, 6285);
}

void TestPlacementRules::fittedOnScreen()
{
    QFETCH(QRectF, window);
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, minimum);
    QFETCH(QRectF, fitted);
    QCOMPARE(FittedOnScreen(window, screen, minimum), fitted);
}

QUORVANE_TEST_MAIN(TestPlacementRules, QCoreApplication)
#include "test_placement_rules.moc"
