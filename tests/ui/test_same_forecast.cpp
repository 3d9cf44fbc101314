// The window and the headless check make the same forecast from the same history and page:
// both take the check into the history the same way (ForecastWithHistory), also where the new
// sample replaces an earlier one of its ten-minute slot.
#include "check/check_history.h"
#include "core/evaluation/traffic_outcome.h"
#include "store/history_store.h"
#include "support/isolated_home.h"
#include "ui/monitor/history_keeper.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDomain = QStringLiteral("example.org");

TrafficOutcome Outcome(float current, const QString& label)
{
    TrafficOutcome outcome;
    outcome.evaluated = true;
    outcome.rows = {{QStringLiteral("november 2026"), 900}, {label, current}};
    outcome.currentTraffic = current;
    outcome.limit = 2000;
    return outcome;
}

} // namespace

class TestSameForecast : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameForecast_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<int>>("minutesBefore"); // samples stored before the check

        QTest::newRow("by the day") << "dezember 2026" << QList<int> {};
        QTest::newRow("by the samples") << "dezember 2026" << QList<int> {3 * 24 * 60, 24 * 60};
        // The check falls in the slot of the last sample and replaces it.
        QTest::newRow("a sample of the same slot")
            << "dezember 2026" << QList<int> {2 * 24 * 60, 13 * 60, 4};
        QTest::newRow("a page behind") << "november 2026" << QList<int> {24 * 60};
    }

    void sameForecast()
    {
        QFETCH(QString, label);
        QFETCH(QList<int>, minutesBefore);
        const QDateTime now(QDate(2026, 12, 15), QTime(11, 3), Qt::UTC);
        const auto clock = [now] { return now; };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString windowFile = dir.filePath(QStringLiteral("window.sqlite"));
        const QString checkFile = dir.filePath(QStringLiteral("check.sqlite"));
        for (const QString& path : {windowFile, checkFile}) {
            HistoryStore store(path, clock);
            double traffic = 1000;
            for (const int minutes : minutesBefore) {
                traffic += 37 + minutes % 11;
                QVERIFY(
                    store.StoreSample({now.addSecs(-60 * minutes), kDomain, label, traffic, 2000})
                        .ok);
            }
        }

        const TrafficOutcome outcome = Outcome(1300, label);
        HistoryKeeper keeper(windowFile, clock);
        const HistoryReview window = keeper.Review(outcome, kDomain);
        HistoryStore checkStore(checkFile, clock);
        const CheckHistoryUse check
            = UseCheckHistory(&checkStore, outcome, kDomain, now, QTimeZone::systemTimeZone());

        QCOMPARE(window.forecast.available(), check.forecast.total.has_value());
        if (check.forecast.total)
            QCOMPARE(window.forecast.total, *check.forecast.total);
        QCOMPARE(window.forecast.pageBehind(), !check.forecast.note.isEmpty());
        // And both leave the same history behind.
        QCOMPARE(HistoryStore(windowFile, clock).ReadSamples(kDomain).samples,
            HistoryStore(checkFile, clock).ReadSamples(kDomain).samples);
    }
};

QUORVANE_TEST_MAIN(TestSameForecast, QCoreApplication)
#include "test_same_forecast.moc"
