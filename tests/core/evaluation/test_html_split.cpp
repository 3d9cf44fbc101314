/*
 * Checks SplitUnsplitHtmlString in both directions. In Split mode it cuts an HTML string into two
 * parallel lists, where each text follows the tag at the same index. In Join mode it glues tags[i]
 * and texts[i] back together in order. The data rows pin down how malformed markup is read, and
 * the round trip shows which inputs survive Split then Join unchanged.
 */
#include "core/evaluation/html_split.h"
#include "support/isolated_home.h"

class HtmlSplitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void joinPutsTagsBeforeTheirTexts();
    void roundTrip_data();
    void roundTrip();
};

void HtmlSplitTest::split_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("texts");

    // Text before the first "<" gets an empty tag, so index 0 holds "" and "" here, and each text
    // sits at the same index as the tag in front of it.
    QTest::newRow("cell") << "<td>12</td>" << QStringList {"", "<td>", "</td>"}
                          << QStringList {"", "12", ""};
    QTest::newRow("no tag") << "plain" << QStringList {""} << QStringList {"plain"};
    QTest::newRow("empty") << "" << QStringList {""} << QStringList {""};
    // A first piece that holds a ">" is read as a tag with "<" put in front, so "a>b" becomes tag
    // "<a>" and text "b".
    QTest::newRow("leading > reads as a tag")
        << "a>b<c>d" << QStringList {"<a>", "<c>"} << QStringList {"b", "d"};
    // Only the text up to the next ">" is kept, so " 3" after the second ">" is dropped and the
    // text is "5 ".
    QTest::newRow("second > cuts the text")
        << "<td>5 > 3</td>" << QStringList {"", "<td>", "</td>"} << QStringList {"", "5 ", ""};
    QTest::newRow("< without >") << "x<y" << QStringList {"", ""} << QStringList {"x", "y"};
    QTest::newRow("empty tag") << "<>" << QStringList {"", "<>"} << QStringList {"", ""};
    QTest::newRow("attributes and entities")
        << "<TD class=\"n\">1.234,56&nbsp;MB</TD>" << QStringList {"", "<TD class=\"n\">", "</TD>"}
        << QStringList {"", "1.234,56&nbsp;MB", ""};
    QTest::newRow("two < in a row")
        << "<<b>" << QStringList {"", "", "<b>"} << QStringList {"", "", ""};
}

void HtmlSplitTest::split()
{
    QFETCH(QString, html);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, texts);

    const QString original = html;
    // Both lists start with stale entries of differing counts, so the comparisons show that Split
    // replaces their contents rather than appending; the last check shows the input string is left
    // alone.
    QStringList gotTags {"stale"};
    QStringList gotTexts {"stale", "stale"};
    SplitUnsplitHtmlString(html, gotTags, gotTexts, HtmlSplitMode::Split);
    QCOMPARE(gotTags, tags);
    QCOMPARE(gotTexts, texts);
    QCOMPARE(html, original);
}

void HtmlSplitTest::joinPutsTagsBeforeTheirTexts()
{
    QString html = "replaced";
    QStringList tags {"", "<b>", "</b>"};
    QStringList texts {"a", "b", "c"};
    // Join writes tags[0]+texts[0]+tags[1]+texts[1]+... over the old string and leaves both lists
    // at their sizes.
    SplitUnsplitHtmlString(html, tags, texts, HtmlSplitMode::Join);
    QCOMPARE(html, QString("a<b>b</b>c"));
    QCOMPARE(tags.size(), 3);
    QCOMPARE(texts.size(), 3);
}

void HtmlSplitTest::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("identical");

    QTest::newRow("well formed") << "x<p>y</p><br>z" << true;
    QTest::newRow("starts with a tag") << "<table><tr><td>1</td></tr></table>" << true;
    QTest::newRow("> before the first <") << "a>b<c>" << false;
    QTest::newRow("two > in one piece") << "<a>b>c" << false;
    // Split turns "a<b" into tags {"", ""} and texts {"a", "b"}, so Join gives "ab" and the "<" is
    // lost.
    QTest::newRow("< without >") << "a<b" << false;
}

void HtmlSplitTest::roundTrip()
{
    QFETCH(QString, html);
    QFETCH(bool, identical);

    QString work = html;
    QStringList tags;
    QStringList texts;
    SplitUnsplitHtmlString(work, tags, texts, HtmlSplitMode::Split);
    SplitUnsplitHtmlString(work, tags, texts, HtmlSplitMode::Join);
    QCOMPARE(work == html, identical);
}

QUORVANE_TEST_MAIN(HtmlSplitTest, QCoreApplication)
#include "test_html_split.moc"
