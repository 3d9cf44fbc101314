// What follows a check: the chart, the 90 % warning once per run, the end of an autostart run,
// and the failure's status and message; and the limit an outcome is measured by.
#include "core/evaluation/limit_rule.h"
#include "core/window/apply_traffic_outcome.h"
#include "core/window/program_state.h"
#include "data/worked_example.h"
#include "support/failure_texts.h"
#include "support/fake_traffic_window.h"
#include "support/isolated_home.h"
#include "support/scripted_prompts.h"

#include <QtTest>

#include <memory>

namespace {

// The worked example's page as the query reports it: figures, no limit yet.
TrafficOutcome WorkedPage()
{
    TrafficOutcome outcome;
    outcome.evaluated = true;
    outcome.rows = kWorkedRows;
    outcome.currentTraffic = 1234.56f;
    return outcome;
}

TrafficOutcome FailedPage()
{
    TrafficOutcome outcome;
    outcome.failureCause = QStringLiteral("Der Server hat eine leere Seite geschickt.");
    return outcome;
}

// The warning of the worked example with the limit 1300, in the user's number format.
QString WarningText()
{
    return QString::fromUtf8("Warnung:\r\rDas Traffic-Limit für diese Website liegt bei 1300 MB."
                             "\r\rZurzeit sind bereits 1234.56 MB aufgelaufen!")
        .replace(QLatin1String("1234.56"),
            QLatin1String("1234") + QLocale::system().decimalPoint() + QLatin1String("56"));
}

} // namespace

class TestApplyTrafficOutcome : public QObject
{
    Q_OBJECT

    // What one run starts from: a fresh state, window and boxes for each case.
    struct Run
    {
        ProgramState state;
        FakeTrafficWindow window;
        ScriptedPrompts prompts;
    };
    std::unique_ptr<Run> m_run;

    void Apply(const TrafficOutcome& page, const QString& limitField)
    {
        ApplyTrafficOutcome(WithLimit(page, LimitFromField(limitField)), m_run->state,
            m_run->window, m_run->prompts);
    }

private Q_SLOTS:
    void init() { m_run = std::make_unique<Run>(); }

    void figuresFillTheChartAndWarn()
    {
        Apply(WorkedPage(), QStringLiteral("1300"));
        QCOMPARE(m_run->window.fills.size(), 1);
        QCOMPARE(m_run->window.fills[0].rows, kWorkedRows);
        QCOMPARE(m_run->window.fills[0].limit, 1300.0f);
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QCOMPARE(m_run->prompts.Messages()[0].text, WarningText());
        QCOMPARE(m_run->prompts.Messages()[0].icon, Prompts::Icon::Critical);
        QCOMPARE(m_run->window.showCount, 1);
        QVERIFY(m_run->state.LimitWarningShown());
        QVERIFY(m_run->window.statusTexts.isEmpty());
    }

    void limitDecidesTheWarning_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("warns");
        QTest::newRow("1300: threshold 1170") << "1300" << true;
        QTest::newRow("1372: threshold 1234.8") << "1372" << false;
        QTest::newRow("empty limit") << "" << true;
        QTest::newRow("limit with comma reads as 1") << "1,5" << true;
    }
    void limitDecidesTheWarning()
    {
        QFETCH(QString, limit);
        QFETCH(bool, warns);
        Apply(WorkedPage(), limit);
        QCOMPARE(m_run->window.fills.size(), 1);
        QCOMPARE(m_run->prompts.Messages().size(), warns ? 1 : 0);
        QCOMPARE(m_run->window.showCount, warns ? 1 : 0);
        QCOMPARE(m_run->state.LimitWarningShown(), warns);
    }

    // Never "inf MB" in a warning, never a chart without axes: the check fails as for a page
    // that is not the statistics, and the chart keeps what it had.
    void limitBeyondSinglePrecisionFails_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("beyond float") << "3.5e38";
    }
    void limitBeyondSinglePrecisionFails()
    {
        QFETCH(QString, limit);
        Apply(WorkedPage(), limit);
        QVERIFY(m_run->window.fills.isEmpty());
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QCOMPARE(m_run->prompts.Messages()[0].text, kFailureMessage);
        QCOMPARE(m_run->prompts.Messages()[0].details,
            QString::fromUtf8("Das Limit ist zu groß für die Auswertung."));
        QCOMPARE(m_run->window.StatusText(), kFailureStatus);
        QVERIFY(!m_run->state.LimitWarningShown());
    }

    void warningComesOncePerRun()
    {
        // An evaluation that runs while the warning is still open stays silent, and the ticker
        // knows a box is open.
        m_run->prompts.whileOpen = [&] {
            QVERIFY(m_run->state.LimitWarningShown());
            QVERIFY(m_run->state.EvaluationMessageOpen());
            Apply(WorkedPage(), QStringLiteral("1300"));
        };
        Apply(WorkedPage(), QStringLiteral("1300"));
        QCOMPARE(m_run->window.fills.size(), 2);
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QVERIFY(!m_run->state.EvaluationMessageOpen());

        // A later check with even more traffic does not warn either.
        Apply(WorkedPage(), QStringLiteral("100"));
        QCOMPARE(m_run->window.fills.size(), 3);
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QCOMPARE(m_run->window.showCount, 1);
    }

    void autostartRunEnds_data()
    {
        QTest::addColumn<bool>("autoUnload");
        QTest::newRow("Autostop ticked") << true;
        QTest::newRow("Autostop not ticked") << false;
    }
    void autostartRunEnds()
    {
        QFETCH(bool, autoUnload);
        m_run->state.BeginAutostartRun();
        m_run->state.AutomaticQueryStarted();
        m_run->window.autoUnload = autoUnload;
        // The program ends only after the warning has been closed.
        m_run->prompts.whileOpen = [&] { QCOMPARE(m_run->window.unloadCount, 0); };
        Apply(WorkedPage(), QStringLiteral("1300"));
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QCOMPARE(m_run->window.unloadCount, autoUnload ? 1 : 0);
        QVERIFY(!m_run->state.AutostartRun());
        QVERIFY(!m_run->state.AutoQueryStarted());
    }

    void failureLeavesTheRunAsItWas()
    {
        m_run->state.BeginAutostartRun();
        m_run->state.AutomaticQueryStarted();
        m_run->window.autoUnload = true;
        m_run->prompts.whileOpen = [&] { QVERIFY(m_run->state.EvaluationMessageOpen()); };
        Apply(FailedPage(), QStringLiteral("1300"));
        QCOMPARE(m_run->prompts.Messages().size(), 1);
        QCOMPARE(m_run->prompts.Messages()[0].text, kFailureMessage);
        QCOMPARE(m_run->prompts.Messages()[0].icon, Prompts::Icon::Critical);
        QCOMPARE(m_run->prompts.Messages()[0].details, FailedPage().failureCause);
        QCOMPARE(m_run->window.statusTexts, QStringList {kFailureStatus});
        QVERIFY(m_run->window.fills.isEmpty());
        QCOMPARE(m_run->window.unloadCount, 0);
        QVERIFY(m_run->state.AutostartRun());
        QVERIFY(m_run->state.AutoQueryStarted());
        QVERIFY(!m_run->state.LimitWarningShown());
        QVERIFY(!m_run->state.EvaluationMessageOpen());
    }
};

QUORVANE_TEST_MAIN(TestApplyTrafficOutcome, QCoreApplication)
#include "test_apply_traffic_outcome.moc"
