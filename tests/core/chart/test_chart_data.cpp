/*
 * Checks ChartDataFromRows, which turns monthly traffic rows and a limit into the labels, values,
 * limit and axis top of a chart. The labels table covers keeping repeated labels distinct with
 * zero-width spaces, cutting labels to 64 characters, and keeping only the newest 240 months with
 * a German note. The values table covers the axis top and how non-finite numbers are drawn. Months
 * and Labels build the large inputs and their matching expectations.
 */
#include "core/chart/chart_data.h"
#include "support/isolated_home.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Appended to repeated labels, one more per repetition, so that equal texts stay distinct.
const QChar kZw(0x200B);
const QString kEllipsis(QChar(0x2026));

// Each row is labelled by the pattern with the index filled in, or by the pattern itself when it
// has no %1; traffic cycles from 0 to 6.
TrafficRows Months(qsizetype count, const QString& pattern)
{
    TrafficRows rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(TrafficRow {pattern.contains("%1") ? pattern.arg(i) : pattern, float(i % 7)});
    return rows;
}

QStringList Labels(qsizetype first, qsizetype last)
{
    QStringList labels;
    for (qsizetype i = first; i <= last; ++i)
        labels.append(QString("m%1").arg(i));
    return labels;
}

} // namespace

Q_DECLARE_METATYPE(TrafficRows)

class ChartDataTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labels_data();
    void labels();
    void values_data();
    void values();
};

void ChartDataTest::labels_data()
{
    QTest::addColumn<TrafficRows>("rows");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("note");

    QTest::newRow("worked example unchanged")
        << TrafficRows {{"april 2004", 12}, {"mai 2004", 987}, {" juni 2004 ", 1234.56f}}
        << QStringList {"april 2004", "mai 2004", " juni 2004 "} << QString();
    QTest::newRow("equal labels") << TrafficRows {{"mai", 1}, {"mai", 2}, {"juni", 3},
        {"mai", 4}} << QStringList {"mai", "mai" + QString(kZw), "juni", "mai" + QString(2, kZw)}
                                  << QString();
    // A page label that already ends like a repetition must not meet one.
    QTest::newRow("label ending in zero-width spaces")
        << TrafficRows {{"a", 1}, {"a" + QString(kZw), 2}, {"a", 3}, {QString(kZw), 4}, {"", 5}}
        << QStringList {"a", "a" + QString(kZw), "a" + QString(2, kZw), "", QString(kZw)}
        << QString();
    QTest::newRow("64 characters stay")
        << TrafficRows {{QString(64, 'w'), 1}} << QStringList {QString(64, 'w')} << QString();
    // 63 characters plus the ellipsis keep the cut label at exactly 64.
    QTest::newRow("65 characters are cut")
        << TrafficRows {{QString(65, 'w'), 1}} << QStringList {QString(63, 'w') + kEllipsis}
        << QString();
    QTest::newRow("64 KiB label") << TrafficRows {{QString(65536, 'w'), 1}}
                                  << QStringList {QString(63, 'w') + kEllipsis} << QString();
    // The emoji's two UTF-16 units sit at positions 62 and 63, so a 63-unit cut would split them;
    // the label is cut to 62 units plus the ellipsis instead.
    QTest::newRow("no half surrogate pair at the cut")
        << TrafficRows {{QString(62, 'w') + QString::fromUtf8("😀") + "xyz", 1}}
        << QStringList {QString(62, 'w') + kEllipsis} << QString();
    // Both labels cut to the same 64 characters, so the second gets a zero-width space after the
    // ellipsis, 65 characters in all.
    QTest::newRow("long equal labels stay apart")
        << TrafficRows {{QString(100, 'w') + "1", 1}, {QString(100, 'w') + "2", 2}}
        << QStringList {QString(63, 'w') + kEllipsis, QString(63, 'w') + kEllipsis + kZw}
        << QString();
    QTest::newRow("240 months all shown") << Months(240, "m%1") << Labels(0, 239) << QString();
    QTest::newRow("241 months: the oldest left out")
        << Months(241, "m%1") << Labels(1, 240) << "Nur die neuesten 240 von 241 Monaten";
    QTest::newRow("32767 distinct months")
        << Months(32767, "m%1") << Labels(32527, 32766) << "Nur die neuesten 240 von 32767 Monaten";
    // Suffixes are counted among the 240 shown months only, so they run from none to 239 rather
    // than up to 7999.
    QStringList empties;
    for (int i = 0; i < 240; ++i)
        empties.append(QString(i, kZw));
    QTest::newRow("8000 empty labels")
        << Months(8000, "") << empties << "Nur die neuesten 240 von 8000 Monaten";
}

void ChartDataTest::labels()
{
    QFETCH(TrafficRows, rows);
    QFETCH(QStringList, labels);
    QFETCH(QString, note);

    const ChartData data = ChartDataFromRows(rows, 100);
    QCOMPARE(data.labels, labels);
    QCOMPARE(data.traffic.size(), labels.size());
    QCOMPARE(data.omittedMonths, rows.size() - labels.size());
    // The newest month is always the last one shown.
    QCOMPARE(data.traffic.constLast(), rows.constLast().traffic);
    QCOMPARE(data.note, note);
}

void ChartDataTest::values_data()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<TrafficRows>("rows");
    QTest::addColumn<float>("limit");
    QTest::addColumn<QList<float>>("traffic");
    QTest::addColumn<float>("drawnLimit");
    QTest::addColumn<float>("top");

    // The top is the larger of the traffic and the limit, times 1.1: 1300 gives 1430, 2000 gives
    // 2200, and all zero falls back to 1.
    QTest::newRow("limit on top") << TrafficRows {{"a", 12}, {"b", 987}} << 1300.0f
                                  << QList<float> {12, 987} << 1300.0f << 1430.0f;
    QTest::newRow("traffic on top")
        << TrafficRows {{"a", 2000}} << 1000.0f << QList<float> {2000} << 1000.0f << 2200.0f;
    QTest::newRow("nothing above 0")
        << TrafficRows {{"a", 0}} << 0.0f << QList<float> {0} << 0.0f << 1.0f;
    // FLT_MAX times 1.1 exceeds the float range, so the top stays at FLT_MAX.
    QTest::newRow("largest float stays in range")
        << TrafficRows {{"a", FLT_MAX}} << 1.0f << QList<float> {FLT_MAX} << 1.0f << FLT_MAX;
    // Infinite and NaN values, the limit included, become 0, which leaves 5 as the largest value
    // and 5.5 as the top.
    QTest::newRow("not finite drawn as 0")
        << TrafficRows {{"a", inf}, {"b", nan}, {"c", -inf}, {"d", 5}} << inf
        << QList<float> {0, 0, 0, 5} << 0.0f << 5.5f;
    QTest::newRow("limit not a number")
        << TrafficRows {{"a", 10}} << nan << QList<float> {10} << 0.0f << 11.0f;
}

void ChartDataTest::values()
{
    QFETCH(TrafficRows, rows);
    QFETCH(float, limit);
    QFETCH(QList<float>, traffic);
    QFETCH(float, drawnLimit);
    QFETCH(float, top);

    const ChartData data = ChartDataFromRows(rows, limit);
    QCOMPARE(data.traffic, traffic);
    QCOMPARE(data.limit, drawnLimit);
    QCOMPARE(data.top, top);
}

QUORVANE_TEST_MAIN(ChartDataTest, QCoreApplication)
#include "test_chart_data.moc"
