/*
 * Tests ScrambleText and PaddedHex. With true, ScrambleText turns text into uppercase hexadecimal
 * groups of kGroupWidth characters, and with false it turns such groups back into text. PaddedHex
 * writes a number as uppercase hexadecimal. The cases check round trips over every 8-bit code,
 * that each scrambling differs from the last, that a stored value still reads, and how
 * unscrambling treats text it did not produce.
 */
#include "core/settings/scramble.h"
#include "support/isolated_home.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Each character becomes one group of six hex digits, and each scrambling carries one extra group,
// so "a" scrambles to (1 + 1) * 6 = 12 digits.
constexpr int kGroupWidth = 6;

// Builds the 256 characters with codes 0 to 255 in ascending order, so the round trip covers every
// code that fits in eight bits.
QString AllEightBitCodes()
{
    QString text;
    for (int code = 0; code < 256; ++code)
        text.append(QChar(char16_t(code)));
    return text;
}

} // namespace

class TestScramble : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void everyCodeAtEveryPositionOfTheCycle();
    void freshResultEveryTime();
    void doubledCharacterShowsNoRepeatedGroup();
    void storedValueStillReads();
    void unscrambleForeignText_data();
    void unscrambleForeignText();
    void paddedHex_data();
    void paddedHex();
};

void TestScramble::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << QStringLiteral("a");
    QTest::newRow("password") << QStringLiteral("Geh31m!");
    QTest::newRow("umlauts") << QStringLiteral("äöüÄÖÜß");
    QTest::newRow("doubled characters") << QStringLiteral("aabbbcccc");
    QTest::newRow("every 8-bit code") << AllEightBitCodes();
    QTest::newRow("every 8-bit code, backwards") << [] {
        QString text = AllEightBitCodes();
        std::reverse(text.begin(), text.end());
        return text;
    }();
    QTest::newRow("long domain") << QString(300, QLatin1Char('w'));
}

void TestScramble::roundTrip()
{
    QFETCH(QString, plain);
    static const QRegularExpression hexOnly(QStringLiteral("^[0-9A-F]+$"));
    const QString scrambled = ScrambleText(plain, true);
    // There is one group per character plus one: the empty text gives 6 digits and the
    // 300-character row gives 1806.
    QCOMPARE(scrambled.size(), (plain.size() + 1) * kGroupWidth);
    QVERIFY2(hexOnly.match(scrambled).hasMatch(), qPrintable(scrambled));
    QCOMPARE(ScrambleText(scrambled, false), plain);
}

void TestScramble::everyCodeAtEveryPositionOfTheCycle()
{
    // Each code at several positions and with many keys, so that every key byte of the
    // position cycle meets every code.
    for (int round = 0; round < 16; ++round) {
        for (int code = 0; code < 256; ++code) {
            // round % 7 gives prefixes of 0 to 6 "x", so the code under test sits at positions 0
            // to 6, and each of the 16 rounds scrambles afresh.
            const QString plain = QString(round % 7, QLatin1Char('x')) + QChar(char16_t(code));
            const QString back = ScrambleText(ScrambleText(plain, true), false);
            QVERIFY2(back == plain, qPrintable(QStringLiteral("code %1").arg(code)));
        }
    }
}

void TestScramble::freshResultEveryTime()
{
    // Far more scramblings than fit into one second of a time-of-day seed.
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString scrambled = ScrambleText(QStringLiteral("geheim"), true);
        QCOMPARE(ScrambleText(scrambled, false), QStringLiteral("geheim"));
        seen.insert(scrambled);
    }
    QCOMPARE(seen.size(), 2000);
    QSet<QString> emptyValues;
    for (int i = 0; i < 200; ++i)
        emptyValues.insert(ScrambleText(QString(), true));
    // The empty text scrambles to a single group of six digits, so a few repeats among 200 are
    // allowed.
    QVERIFY(emptyValues.size() > 190);
}

void TestScramble::doubledCharacterShowsNoRepeatedGroup()
{
    // A scrambling that used the same key byte at neighbouring positions would show equal
    // groups whenever the filler bits happen to agree; count how often that happens.
    int repeated = 0;
    for (int i = 0; i < 5000; ++i) {
        const QString scrambled = ScrambleText(QStringLiteral("aaaa"), true);
        // "aaaa" gives groups 0 to 4. g runs from 0 to 2 and compares the pairs 0-1, 1-2 and 2-3,
        // which makes 15000 comparisons over all rounds.
        for (int g = 0; g + 1 < 4; ++g) {
            if (scrambled.mid(g * kGroupWidth, kGroupWidth)
                == scrambled.mid((g + 1) * kGroupWidth, kGroupWidth))
                ++repeated;
        }
    }
    // Fewer than 3 equal neighbours out of 15000 comparisons are tolerated as chance.
    QVERIFY2(repeated < 3, qPrintable(QString::number(repeated)));
}

void TestScramble::storedValueStillReads()
{
    // Written by an earlier run; a change of masks or layout would lose every stored field.
    QCOMPARE(ScrambleText(
                 QStringLiteral("254644BE3A108AB636F5447C0E332E9AB7F5D5446B9E33193DF1F7"), false),
        QStringLiteral("Pässwort"));
}

void TestScramble::unscrambleForeignText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("shorter than a group") << QStringLiteral("ABC") << 0;
    QTest::newRow("key group alone") << QStringLiteral("ABCDEF") << 0;
    // Text that is not hexadecimal still yields characters: 18 digits make three groups, one of
    // them the extra group, so two characters come back.
    QTest::newRow("not hexadecimal") << QStringLiteral("xyz!?;xyz!?;xyz!?;") << 2;
    // 13 digits hold two whole groups with one digit left over; the leftover is dropped and one
    // character comes back.
    QTest::newRow("cut short") << QStringLiteral("0123456789ABC") << 1;
    // Twelve digits in small letters give one character, as two uppercase groups would.
    QTest::newRow("small letters") << QStringLiteral("abcdef012345") << 1;
}

void TestScramble::unscrambleForeignText()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(ScrambleText(text, false).size(), length);
}

void TestScramble::paddedHex_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << 255u << 4 << QStringLiteral("00FF");
    QTest::newRow("zero") << 0u << 6 << QStringLiteral("000000");
    QTest::newRow("exactly the width") << 0xABCDEFu << 6 << QStringLiteral("ABCDEF");
    // PaddedHex pads with zeros up to the width but never cuts a longer number short.
    QTest::newRow("longer than the width") << 0x123456u << 4 << QStringLiteral("123456");
    QTest::newRow("all bits") << 0xFFFFFFFFu << 8 << QStringLiteral("FFFFFFFF");
    // A width of zero or below adds no padding.
    QTest::newRow("width 0") << 0x1Au << 0 << QStringLiteral("1A");
    QTest::newRow("negative width") << 5u << -3 << QStringLiteral("5");
}

void TestScramble::paddedHex()
{
    QFETCH(quint32, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(PaddedHex(value, width), expected);
}

QUORVANE_TEST_MAIN(TestScramble, QCoreApplication)
#include "test_scramble.moc"
