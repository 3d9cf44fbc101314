/*
 * Checks the two text-to-number readers. NumberPrefixValue reads the longest number at the start
 * of a string, with a point as decimal point, and returns a double. ValQX also takes a comma as
 * decimal point and returns a float. Each data row names the rule it pins down, from blanks inside
 * the number and exponents to hexadecimal and octal prefixes and results beyond the type's range.
 */
#include "core/evaluation/number_conversion.h"
#include "support/isolated_home.h"

#include <QtTest>

#include <cfloat>
#include <limits>

class TestNumberConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberPrefixValue_data();
    void numberPrefixValue();
    void valQX_data();
    void valQX();
};

void TestNumberConversion::numberPrefixValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    // Five hundred zeros make a mantissa far beyond double range on its own, which shows the
    // exponent is counted in before the result is judged too large or too small.
    const QString zeros(500, QLatin1Char('0'));

    QTest::newRow("number before unit") << QStringLiteral("1234.56 MB") << 1234.56;
    QTest::newRow("unit right after digits") << QStringLiteral("12MB") << 12.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
    QTest::newRow("comma first") << QStringLiteral(",5") << 0.0;
    QTest::newRow("comma ends the number") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("second point ends the number") << QStringLiteral("1.2.3") << 1.2;
    // Blanks, tabs and line feeds are dropped wherever they stand, so "1 234" reads as 1234, while
    // a carriage return still ends the number.
    QTest::newRow("blank between digits") << QStringLiteral("1 234") << 1234.0;
    QTest::newRow("tabs and line feeds anywhere") << QStringLiteral(" \t-\n4\t2 .\n5") << -42.5;
    QTest::newRow("carriage return is not removed") << QStringLiteral("\r5") << 0.0;
    QTest::newRow("minus") << QStringLiteral("-5") << -5.0;
    QTest::newRow("plus") << QStringLiteral("+7") << 7.0;
    QTest::newRow("two signs") << QStringLiteral("+-5") << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
    QTest::newRow("point alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("no digits before the point") << QStringLiteral("-.5") << -0.5;
    QTest::newRow("no digits after the point") << QStringLiteral("5.x") << 5.0;
    QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
    QTest::newRow("small e, negative exponent") << QStringLiteral("2e-2") << 0.02;
    QTest::newRow("exponent with blank") << QStringLiteral("1e 3") << 1000.0;
    QTest::newRow("exponent without digits") << QStringLiteral("7e+") << 7.0;
    QTest::newRow("point ends the exponent") << QStringLiteral("1.5e3.7") << 1500.0;
    QTest::newRow("hexadecimal") << QStringLiteral("&H1F") << 31.0;
    QTest::newRow("hexadecimal, small letters, blank") << QStringLiteral("& h ff") << 255.0;
    QTest::newRow("hexadecimal stops at a non-digit") << QStringLiteral("&HFFzz") << 255.0;
    QTest::newRow("hexadecimal without digits") << QStringLiteral("&H") << 0.0;
    QTest::newRow("octal") << QStringLiteral("&O17") << 15.0;
    QTest::newRow("octal stops at 8") << QStringLiteral("&o78") << 7.0;
    QTest::newRow("unknown radix") << QStringLiteral("&X12") << 0.0;
    QTest::newRow("wide digits are not digits") << QStringLiteral("１２") << 0.0;
    // A value over double range gives a signed infinity rather than failing, and one under it
    // gives 0.
    QTest::newRow("too large") << QStringLiteral("1e400") << inf;
    QTest::newRow("too large, negative") << QStringLiteral("-1e400") << -inf;
    QTest::newRow("too small") << QStringLiteral("1e-400") << 0.0;
    // A 1 followed by 500 zeros is 1e500, and times 1e-100 it is 1e400, still over double range
    // and so infinite.
    QTest::newRow("long digits, negative exponent, still too large")
        << (QStringLiteral("1") + zeros + QStringLiteral("e-100")) << inf;
    // Here the digit 1 stands 501 places after the point, so the mantissa is 1e-501; times 1e+100
    // it is 1e-401, below the smallest double, so 0.
    QTest::newRow("long zeros, positive exponent, still too small")
        << (QStringLiteral("0.") + zeros + QStringLiteral("1e+100")) << 0.0;
    // A zero mantissa yields 0 even though this exponent is too large for a 64-bit integer.
    QTest::newRow("huge exponent of zero") << QStringLiteral("0e99999999999999999999") << 0.0;
}

void TestNumberConversion::numberPrefixValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberPrefixValue(text), expected);
}

void TestNumberConversion::valQX_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");

    const float inf = std::numeric_limits<float>::infinity();

    QTest::newRow("comma") << QStringLiteral("1,5") << 1.5f;
    QTest::newRow("point") << QStringLiteral("1.5") << 1.5f;
    QTest::newRow("rounded to single precision") << QStringLiteral("1234,56") << 1234.56f;
    // Once a point has been read, a comma counts as a second decimal point and ends the number, so
    // "1.234,56" gives 1.234, not 1234.56.
    QTest::newRow("comma after a point is a second point") << QStringLiteral("1.234,56") << 1.234f;
    QTest::newRow("empty") << QString() << 0.0f;
    QTest::newRow("traffic cell with unit") << QStringLiteral(" 812,5 MB") << 812.5f;
    // 3,4028235e38 rounds to FLT_MAX, while 1e39 lies beyond it and gives infinity instead of
    // being clamped.
    QTest::newRow("largest float") << QStringLiteral("3,4028235e38") << FLT_MAX;
    QTest::newRow("beyond float") << QStringLiteral("1e39") << inf;
    QTest::newRow("beyond float, negative") << QStringLiteral("-1e39") << -inf;
    QTest::newRow("below float") << QStringLiteral("1e-50") << 0.0f;
}

void TestNumberConversion::valQX()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    QCOMPARE(ValQX(text), expected);
}

QUORVANE_TEST_MAIN(TestNumberConversion, QCoreApplication)
#include "test_number_conversion.moc"
