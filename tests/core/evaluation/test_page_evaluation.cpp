/*
 * Checks the statistics page evaluation end to end. EvaluateStatisticsPage finds the marker text
 * in any letter case and takes the first table after it. It reads each data row as a lower-cased
 * label and a traffic number, returning the rows in reverse page order or nothing when the page
 * cannot be read. Each page is also fed as bytes through ChoosePageCharset and
 * EvaluateStatisticsPageBytes, which must give the same rows. Further tests cover the row cap, the
 * limit field, the 90 % warning threshold and number display.
 */
#include "core/evaluation/limit_rule.h"
#include "core/evaluation/page_decoding.h"
#include "core/evaluation/page_evaluation.h"
#include "core/text/number_text.h"
#include "support/isolated_home.h"
#include "support/test_files.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

// Test data files are decoded as UTF-8, so the text path always works on decoded characters.
QString DataPage(const QString& name)
{
    return QString::fromUtf8(TestDataFile(name));
}

// A statistics page around the given rows (each "label|traffic" or any raw row text).
QString Page(const QStringList& dataRows, const QString& marker = "Traffic-Auswertung")
{
    // Two heading rows come before the data, as in the hand-built pages below, which also put two
    // rows in front of the first data row.
    QString page = "<html><h1>" + marker
        + "</h1><table><tr><th>T</th></tr>"
          "<tr><th>Monat</th><th>MB</th></tr>";
    for (const QString& row : dataRows) {
        // A row with no "|" yields a single cell, which is how the tests build a data row that
        // lacks its second cell.
        const QStringList cells = row.split('|');
        page += "<tr>";
        for (const QString& cell : cells)
            page += "<td>" + cell + "</td>";
        page += "</tr>";
    }
    return page + "</table></html>";
}

// The page as a body in its bytes, read as they are: UTF-8 always, and Windows-1252 where every
// character has a byte of its own there (Latin-1 without the C1 range).
QList<std::pair<QByteArray, PageCharset>> Bodies(const QString& page)
{
    // toLatin1 gives each character in the allowed ranges the byte of the same value, which
    // Windows-1252 reads back as that character.
    QList<std::pair<QByteArray, PageCharset>> bodies {{page.toUtf8(), PageCharset::Utf8}};
    if (std::all_of(page.cbegin(), page.cend(), [](QChar c) {
            return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() < 0x100);
        }))
        bodies.append({page.toLatin1(), PageCharset::Cp1252});
    return bodies;
}

} // namespace

// Registering these types lets QTest columns and QFETCH carry them.
Q_DECLARE_METATYPE(TrafficRows)
Q_DECLARE_METATYPE(std::optional<float>)

class PageEvaluationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void evaluable_data();
    void evaluable();
    void notEvaluable_data();
    void notEvaluable();
    void tooManyRows();
    void limitField_data();
    void limitField();
    void threshold_data();
    void threshold();
    void numberText_data();
    void numberText();
};

void PageEvaluationTest::evaluable_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<TrafficRows>("rows");

    QTest::newRow("worked example")
        << DataPage("worked_example.html")
        << TrafficRows {{"april 2004", 12.0f}, {"mai 2004", 987.0f}, {"juni 2004", 1234.56f}};
    QTest::newRow("capitals, lines, entities, second table")
        << DataPage("messy_statistics.html")
        << TrafficRows {{"dezember 2004", 0.0f}, {"januar 2005", 0.5f}, {" februar 2005 ", 1000.0f},
               {"m&auml;rz 2005", 12345.6f}};
    QTest::newRow("umlauts lower-cased") << DataPage(
        "umlaut_statistics.html") << TrafficRows {{"februar 2005", 200.0f}, {"märz 2005", 300.25f}};
    QTest::newRow("one data row") << Page({"Mai|5"}) << TrafficRows {{"mai", 5.0f}};
    // Only the first table after the marker counts: its two first rows are skipped, and the Mai
    // row of the second table is never read.
    QTest::newRow("first table wins")
        << "Traffic-Auswertung<table><tr><td>a</td></tr><tr><td>b</td></tr>"
           "<tr><td>Menü</td><td>7</td></tr></table>"
           "<table><tr><td>x</td></tr><tr><td>y</td></tr><tr><td>Mai</td><td>99</td></tr></table>"
        << TrafficRows {{"menü", 7.0f}};
    // Thousand points and a decimal comma are both read, and the unit after the number is ignored,
    // giving 2000000.25.
    QTest::newRow("unit after the number, thousands points")
        << Page({"Mai|2.000.000,25 MB"}) << TrafficRows {{"mai", 2000000.25f}};
    QTest::newRow("empty second cell reads as 0") << Page({"Mai|"}) << TrafficRows {{"mai", 0.0f}};
    // A second cell that lacks its closing tag still ends at the row end.
    QTest::newRow("unclosed second cell")
        << "traffic-auswertung<table><tr>h</tr><tr>h</tr><tr><td>Mai</td><td>5</tr></table>"
        << TrafficRows {{"mai", 5.0f}};
    // The page lists Mai before April, but the result lists April first, so rows come out in
    // reverse page order; a cell that is not a number gives 0 without dropping its row.
    QTest::newRow("text instead of a number reads as 0")
        << Page({"Mai|n/a", "April|3"}) << TrafficRows {{"april", 3.0f}, {"mai", 0.0f}};
    // The last row has no row end before the table end, so only Mai is read.
    QTest::newRow("text after the last row end is ignored")
        << "traffic-auswertung<table><tr><td>h</td></tr><tr><td>h</td></tr>"
           "<tr><td>Mai</td><td>4</td></tr><tr><td>offen</td><td>9</td></table>"
        << TrafficRows {{"mai", 4.0f}};
    // A tab of the page's own splits cells as a cell end does (a fuzzer finding).
    QTest::newRow("tab inside a row") << Page({"Mai\t7|3"}) << TrafficRows {{"mai", 7.0f}};
    // The same in text after a "<" that met no ">": the tag splitting keeps such a piece as
    // text, cell ends and tab included, and it is read again as a whole.
    QTest::newRow("tab inside a row, after an unclosed tag")
        << Page({"Mai <b\t7|3"}) << TrafficRows {{"mai b", 7.0f}};
    QTest::newRow("largest float") << Page({"Mai|3,4e38"}) << TrafficRows {{"mai", 3.4e38f}};
    // A byte order mark inside the page is a character, also where a cell begins with it.
    QTest::newRow("byte order mark in a cell") << Page({QStringLiteral("\ufeffMai|5")})
                                               << TrafficRows {{QStringLiteral("\ufeffmai"), 5.0f}};
}

void PageEvaluationTest::evaluable()
{
    QFETCH(QString, page);
    QFETCH(TrafficRows, rows);

    const std::optional<PageEvaluation> result = EvaluateStatisticsPage(page);
    QVERIFY(result);
    QCOMPARE(result->rows, rows);
    // currentTraffic is the traffic of the last row in the result, which is the first data row on
    // the page.
    QCOMPARE(result->currentTraffic, rows.constLast().traffic);
    // Every byte form must be recognised as UTF-8 or Windows-1252 and evaluate to the same rows as
    // the decoded text.
    for (const auto& [body, charset] : Bodies(page)) {
        QVERIFY(ChoosePageCharset(body) != PageCharset::Other);
        const std::optional<PageEvaluation> fromBytes = EvaluateStatisticsPageBytes(body, charset);
        QVERIFY(fromBytes);
        QCOMPARE(fromBytes->rows, rows);
    }
}

void PageEvaluationTest::notEvaluable_data()
{
    QTest::addColumn<QString>("page");

    QTest::newRow("empty") << QString();
    QTest::newRow("login page") << DataPage("login_page.html");
    QTest::newRow("no marker") << Page({"Mai|5"}, "Statistik");
    QTest::newRow("no table end") << "traffic-auswertung<table><tr><td>a</td></tr>";
    QTest::newRow("failure text") << "5: Operation canceled";
    // A table with only heading rows has no data and is rejected rather than giving an empty
    // result.
    QTest::newRow("headings only") << Page({});
    QTest::newRow("data row without second cell") << Page({"Mai|5", "April"});
    QTest::newRow("data row without any cell end")
        << "traffic-auswertung<table><tr>h</tr><tr>h</tr><tr>Mai 5</tr></table>";
    QTest::newRow("table end before table start")
        << "</table>traffic-auswertung<table><tr><td>Mai</td><td>5</td></tr>";
    // A traffic value that is not finite or does not fit in a float rejects the whole page, also
    // when it stands in an older month's row.
    QTest::newRow("traffic not finite") << Page({"Mai|1e400"});
    QTest::newRow("traffic beyond float") << Page({"Mai|1e39"});
    QTest::newRow("traffic beyond float, negative") << Page({"Mai|-3,5e38"});
    // Forty hex digits F are about 1.5e48, far above FLT_MAX.
    QTest::newRow("traffic beyond float, hexadecimal") << Page({"Mai|&H" + QString(40, 'F')});
    QTest::newRow("older month beyond float") << Page({"Mai|5", "April|1e39"});
    // A space outside ASCII is no second cell either, also where it takes two bytes.
    QTest::newRow("no-break space as second cell")
        << QStringLiteral("traffic-auswertung<table><tr>h</tr><tr>h</tr>"
                          "<tr><td>Mai</td>\u00a0</tr></table>");
}

void PageEvaluationTest::notEvaluable()
{
    QFETCH(QString, page);
    QVERIFY(!EvaluateStatisticsPage(page));
    // The byte path must reject every page the text path rejects.
    for (const auto& [body, charset] : Bodies(page))
        QVERIFY(!EvaluateStatisticsPageBytes(body, charset));
}

void PageEvaluationTest::tooManyRows()
{
    QStringList rows;
    // Exactly kMaxTrafficRows data rows are still accepted, while one more rejects the whole page,
    // not just the extra row.
    for (int i = 0; i < kMaxTrafficRows; ++i)
        rows.append(QString("m%1|%1").arg(i));
    const std::optional<PageEvaluation> atLimit = EvaluateStatisticsPage(Page(rows));
    QVERIFY(atLimit);
    QCOMPARE(atLimit->rows.size(), kMaxTrafficRows);
    // The page lists m0 first, so after reversal the first result row is the page's last one; the
    // expected m32766 thus ties kMaxTrafficRows to 32767.
    QCOMPARE(atLimit->rows.constFirst().label, QString("m32766"));

    rows.append("one|more");
    QVERIFY(!EvaluateStatisticsPage(Page(rows)));
}

void PageEvaluationTest::limitField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<std::optional<float>>("limit");

    // LimitFromField takes only a point as decimal point, unlike ValQX. Empty fields and text give
    // 0, and it gives no value when the number is not finite or is beyond float range.
    QTest::newRow("whole") << "1300" << std::optional(1300.0f);
    QTest::newRow("point is the decimal point") << "1.000" << std::optional(1.0f);
    QTest::newRow("comma ends the number") << "1,5" << std::optional(1.0f);
    QTest::newRow("empty") << "" << std::optional(0.0f);
    QTest::newRow("text") << "viel" << std::optional(0.0f);
    QTest::newRow("largest float") << "3.4e38" << std::optional(3.4e38f);
    QTest::newRow("not finite") << "1e400" << std::optional<float>();
    QTest::newRow("beyond float") << "3.5e38" << std::optional<float>();
    QTest::newRow("beyond float, negative") << "-1e39" << std::optional<float>();
}

void PageEvaluationTest::limitField()
{
    QFETCH(QString, field);
    QFETCH(std::optional<float>, limit);
    QCOMPARE(LimitFromField(field), limit);
}

void PageEvaluationTest::threshold_data()
{
    QTest::addColumn<float>("traffic");
    QTest::addColumn<float>("limit");
    QTest::addColumn<bool>("warn");

    // A warning needs traffic strictly above 90 % of the limit. 1234.56 / 1300 is about 95 %,
    // while 90 % of 1372 is 1234.8, just above 1234.56. 900 of 1000 is exactly 90 % and does not
    // warn.
    QTest::newRow("above 90 %") << 1234.56f << 1300.0f << true;
    QTest::newRow("below 90 %") << 1234.56f << 1372.0f << false;
    QTest::newRow("exactly 90 %") << 900.0f << 1000.0f << false;
    // With a limit of 0, any traffic above 0 warns.
    QTest::newRow("no limit, some traffic") << 0.5f << 0.0f << true;
    QTest::newRow("no limit, no traffic") << 0.0f << 0.0f << false;
}

void PageEvaluationTest::threshold()
{
    QFETCH(float, traffic);
    QFETCH(float, limit);
    QFETCH(bool, warn);
    QCOMPARE(ExceedsWarningThreshold(traffic, limit), warn);
}

void PageEvaluationTest::numberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    // SingleNumberText uses the locale's decimal separator but no group separator and keeps at
    // most seven significant digits, so 1234.5601f prints as 1234,56.
    QTest::newRow("german decimals") << 1234.56f << "de_DE"
                                     << "1234,56";
    QTest::newRow("english decimals") << 1234.56f << "en_US"
                                      << "1234.56";
    QTest::newRow("whole, no group separator") << 1300.0f << "de_DE"
                                               << "1300";
    QTest::newRow("seven digits at most") << 1234.5601f << "de_DE"
                                          << "1234,56";
    QTest::newRow("small") << 0.5f << "de_DE"
                           << "0,5";
}

void PageEvaluationTest::numberText()
{
    QFETCH(float, value);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(SingleNumberText(value, QLocale(locale)), text);
}

QUORVANE_TEST_MAIN(PageEvaluationTest, QCoreApplication)
#include "test_page_evaluation.moc"
