/*
 * Checks the main window's geometry rules. GeometryRecordText and ParseGeometryRecord turn a
 * rectangle into "x:y:w:h" text and back. AdjustLayout takes the recorded design rectangles and a
 * new window size and returns a LayoutPass with the five controls' rectangles. Where the window is
 * smaller than the recorded size in one dimension, the pass carries that recorded width or height
 * as a size to snap back to and lays the controls out as if at that size. Otherwise the extra
 * width and height go to the controls.
 */
#include "core/geometry/resize_rules.h"
#include "core/settings/settings_store.h"
#include "support/isolated_home.h"

namespace {

// The main window's design: window, Frame1, Layer, chart, Frame2, Frame3.
const LayoutRecords kRecords {QRectF(1200, 900, 9000, 6000), QRectF(150, 150, 6000, 5700),
    QRectF(75, 225, 5850, 5400), QRectF(0, 0, 5850, 5400), QRectF(6300, 150, 2550, 3750),
    QRectF(6300, 4050, 2550, 1800)};

} // namespace

class TestResizeRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordText_data();
    void recordText();
    void parseRecord_data();
    void parseRecord();
    void adjust_data();
    void adjust();
    void repeatedPassesAgree();
};

void TestResizeRules::recordText_data()
{
    QTest::addColumn<QRectF>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole twips") << QRectF(150, 225, 6000, 5700)
                                 << QStringLiteral("150:225:6000:5700");
    QTest::newRow("zero and negative") << QRectF(-15, 0, 0, 45) << QStringLiteral("-15:0:0:45");
    // Large numbers carry no group separator, so the colon stays the only separator in the text.
    QTest::newRow("large, no group separator")
        << QRectF(0, 0, 123450, 9000) << QStringLiteral("0:0:123450:9000");
    // Written in the user's number format, as the store writes every number.
    QTest::newRow("fractions, shortest form") << QRectF(7.5, 0.25, 100.125,
        1) << QStringLiteral("7.5:0.25:100.125:1").replace('.', QLocale::system().decimalPoint());
}

void TestResizeRules::recordText()
{
    QFETCH(QRectF, geometry);
    QFETCH(QString, text);
    // Every text must also parse back to the same rectangle.
    QCOMPARE(GeometryRecordText(geometry), text);
    QCOMPARE(ParseGeometryRecord(text), std::optional<QRectF>(geometry));
}

void TestResizeRules::parseRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRectF>("geometry");
    // A record needs exactly four non-empty numeric fields split by colons, and anything else
    // gives no value.
    QTest::newRow("four fields") << QStringLiteral("1:2:3:4") << true << QRectF(1, 2, 3, 4);
    QTest::newRow("three fields") << QStringLiteral("1:2:3") << false << QRectF();
    QTest::newRow("empty field") << QStringLiteral("1::3:4") << false << QRectF();
    QTest::newRow("empty") << QString() << false << QRectF();
    QTest::newRow("not numbers") << QStringLiteral("a:b:c:d") << false << QRectF();
    QTest::newRow("a tag from elsewhere") << QStringLiteral("Frame1") << false << QRectF();
    QTest::newRow("another separator") << QStringLiteral("1;2;3;4") << false << QRectF();
}

void TestResizeRules::parseRecord()
{
    QFETCH(QString, record);
    QFETCH(bool, valid);
    QFETCH(QRectF, geometry);
    const std::optional<QRectF> parsed = ParseGeometryRecord(record);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, geometry);
}

void TestResizeRules::adjust_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("snapWidth"); // -1: the window keeps its width
    QTest::addColumn<double>("snapHeight");
    // Frame1, Layer, chart, Frame2, Frame3
    QTest::addColumn<QList<QRectF>>("controls");

    const QList<QRectF> recorded {
        kRecords.frame1, kRecords.layer, kRecords.chart, kRecords.frame2, kRecords.frame3};
    // At the recorded 9000 x 6000 size, the controls keep their recorded rectangles and no snap is
    // reported.
    QTest::newRow("at the recorded size") << QSizeF(9000, 6000) << -1.0 << -1.0 << recorded;
    // Width grows by 600 and height by 300. Frame1, Layer and the chart (at Layer's size) grow by
    // both. Frame2 moves right 600 and grows 300 in height, and Frame3 moves right 600 and down
    // 300 at a fixed size.
    QTest::newRow("600 wider, 300 higher")
        << QSizeF(9600, 6300) << -1.0 << -1.0
        << QList<QRectF> {QRectF(150, 150, 6600, 6000), QRectF(75, 225, 6450, 5700),
               QRectF(0, 0, 6450, 5700), QRectF(6900, 150, 2550, 4050),
               QRectF(6900, 4350, 2550, 1800)};
    // 8000 is below the recorded 9000, so the pass asks for width 9000 and keeps the recorded
    // widths, while the extra 300 in height still goes to the controls.
    QTest::newRow("narrower but higher")
        << QSizeF(8000, 6300) << 9000.0 << -1.0
        << QList<QRectF> {QRectF(150, 150, 6000, 6000), QRectF(75, 225, 5850, 5700),
               QRectF(0, 0, 5850, 5700), QRectF(6300, 150, 2550, 4050),
               QRectF(6300, 4350, 2550, 1800)};
    QTest::newRow("wider but lower")
        << QSizeF(9015, 5000) << -1.0 << 6000.0
        << QList<QRectF> {QRectF(150, 150, 6015, 5700), QRectF(75, 225, 5865, 5400),
               QRectF(0, 0, 5865, 5400), QRectF(6315, 150, 2550, 3750),
               QRectF(6315, 4050, 2550, 1800)};
    // 15 x 15 is below both recorded sizes, so both dimensions snap and the recorded layout comes
    // back.
    QTest::newRow("narrower and lower") << QSizeF(15, 15) << 9000.0 << 6000.0 << recorded;
    // Growth is 19800 by 10200, so Frame1 becomes 6000+19800 by 5700+10200, that is 25800 by
    // 15900, and Frame3 keeps its size.
    QTest::newRow("maximized on a large screen")
        << QSizeF(28800, 16200) << -1.0 << -1.0
        << QList<QRectF> {QRectF(150, 150, 25800, 15900), QRectF(75, 225, 25650, 15600),
               QRectF(0, 0, 25650, 15600), QRectF(26100, 150, 2550, 13950),
               QRectF(26100, 14250, 2550, 1800)};
}

void TestResizeRules::adjust()
{
    QFETCH(QSizeF, window);
    QFETCH(double, snapWidth);
    QFETCH(double, snapHeight);
    QFETCH(QList<QRectF>, controls);

    const LayoutPass pass = AdjustLayout(kRecords, window);
    QCOMPARE(pass.windowWidth.value_or(-1), snapWidth);
    QCOMPARE(pass.windowHeight.value_or(-1), snapHeight);
    QCOMPARE(
        (QList<QRectF> {pass.frame1, pass.layer, pass.chart, pass.frame2, pass.frame3}), controls);
}

void TestResizeRules::repeatedPassesAgree()
{
    // A snapped-back window runs a nested pass at the corrected size; it must agree with the
    // outer pass, and the same size must always give the same layout.
    const LayoutPass outer = AdjustLayout(kRecords, QSizeF(8000, 6300));
    // The outer pass snaps to width 9000, so the nested pass runs at 9000 x 6300, which needs no
    // snap.
    const LayoutPass nested = AdjustLayout(kRecords, QSizeF(*outer.windowWidth, 6300));
    QVERIFY(!nested.windowWidth && !nested.windowHeight);
    QCOMPARE(nested.frame1, outer.frame1);
    QCOMPARE(nested.frame3, outer.frame3);
    const LayoutPass again = AdjustLayout(kRecords, QSizeF(8000, 6300));
    QCOMPARE(again.frame2, outer.frame2);
    QCOMPARE(again.chart, outer.chart);
}

QUORVANE_TEST_MAIN(TestResizeRules, QCoreApplication)
#include "test_resize_rules.moc"
