#include "core/text/placeholders.h"
#include "support/isolated_home.h"

#include <QtTest>

class TestPlaceholders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
};

void TestPlaceholders::format_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("warning with carriage returns only")
        << QStringLiteral("Warnung:\\n\\nDas Traffic-Limit für diese Website liegt bei %2 MB."
                          "\\n\\nZurzeit sind bereits %1 MB aufgelaufen!")
        << QStringList {QStringLiteral("812,5"), QStringLiteral("1000")}
        << QStringLiteral("Warnung:\r\rDas Traffic-Limit für diese Website liegt bei 1000 MB."
                          "\r\rZurzeit sind bereits 812,5 MB aufgelaufen!");
    QTest::newRow("statistics address")
        << QStringLiteral("http://%2:%3@%1/logs/traffic.html")
        << QStringList {QStringLiteral("example.de"), QStringLiteral("kunde"),
               QStringLiteral("geheim")}
        << QStringLiteral("http://kunde:geheim@example.de/logs/traffic.html");
    QTest::newRow("plain text unchanged") << QStringLiteral("Daten vollständig") << QStringList {}
                                          << QStringLiteral("Daten vollständig");
    QTest::newRow("missing value is empty")
        << QStringLiteral("%1-%2") << QStringList {QStringLiteral("a")} << QStringLiteral("a-");
    QTest::newRow("placeholder twice")
        << QStringLiteral("%1 und %1") << QStringList {QStringLiteral("x")}
        << QStringLiteral("x und x");
    QTest::newRow("percent without number, and %0")
        << QStringLiteral("100% %0 %a") << QStringList {QStringLiteral("v")}
        << QStringLiteral("100% %0 %a");
    QTest::newRow("value filled by a later pass")
        << QStringLiteral("%1") << QStringList {QStringLiteral("x%2y"), QStringLiteral("Z")}
        << QStringLiteral("xZy");
    QTest::newRow("earlier pass is over")
        << QStringLiteral("%2") << QStringList {QStringLiteral("a"), QStringLiteral("%1")}
        << QStringLiteral("%1");
    QTest::newRow("value not searched again for its own number")
        << QStringLiteral("%1%1") << QStringList {QStringLiteral("%1")} << QStringLiteral("%1%1");
    QTest::newRow("ninth of ten values")
        << QStringLiteral("<%9>")
        << QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
               QStringLiteral("8"), QStringLiteral("neun"), QStringLiteral("zehn")}
        << QStringLiteral("<neun>");
    // The pass for %1 runs first and also matches the start of %10.
    QTest::newRow("%10 is taken by the pass for %1")
        << QStringLiteral("%10")
        << QStringList {QStringLiteral("a"), QString(), QString(), QString(), QString(), QString(),
               QString(), QString(), QString(), QStringLiteral("zehn")}
        << QStringLiteral("a0");
    QTest::newRow("escape in a value")
        << QStringLiteral("%1") << QStringList {QStringLiteral("a\\tb")} << QStringLiteral("a\tb");
    QTest::newRow("value ending in a backslash")
        << QStringLiteral("%1") << QStringList {QStringLiteral("ab\\")} << QStringLiteral("ab");
    QTest::newRow("two backslashes in the template")
        << QStringLiteral("a\\\\b") << QStringList {} << QStringLiteral("a\\b");
    QTest::newRow("two backslashes in a value")
        << QStringLiteral("<%1>") << QStringList {QStringLiteral("c\\\\d")}
        << QStringLiteral("<c\\d>");
    QTest::newRow("every escape, both cases")
        << QStringLiteral("\\t\\T\\n\\N\\l\\L\\h\\H") << QStringList {}
        << QStringLiteral("\t\t\r\r\n\n\"\"");
    QTest::newRow("other characters stand for themselves") << QStringLiteral(
        "\\x\\ä\\%1") << QStringList {QStringLiteral("v")} << QStringLiteral("xäv");
    QTest::newRow("trailing backslash dropped")
        << QStringLiteral("abc\\") << QStringList {} << QStringLiteral("abc");
}

void TestPlaceholders::format()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(FormatPlaceholders(templateText, values), expected);
}

QUORVANE_TEST_MAIN(TestPlaceholders, QCoreApplication)
#include "test_placeholders.moc"
