#pragma once

#include "core/evaluation/traffic_outcome.h"
#include "net/direct_transfer.h"
#include "net/traffic_query.h"
#include "net/traffic_request.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

// A traffic query on the transfer the check links, and what it reported: the status texts
// and the outcomes. What the window makes of an outcome is tested on ApplyTrafficOutcome
// (tests/core/window) and on the window itself.
class QueryRun
{
public:
    TrafficRequest request;
    TrafficQuery query {&DirectTransfer};
    QStringList statusTexts;
    QList<TrafficOutcome> outcomes;

    QueryRun()
    {
        QObject::connect(&query, &TrafficQuery::StatusChanged, &query,
            [this](const QString& text) { statusTexts.append(text); });
        QObject::connect(&query, &TrafficQuery::Evaluated, &query,
            [this](const TrafficOutcome& outcome) { outcomes.append(outcome); });
    }

    // The outcomes that found figures.
    QList<TrafficOutcome> Evaluated() const
    {
        QList<TrafficOutcome> evaluated;
        for (const TrafficOutcome& outcome : outcomes)
            if (outcome.evaluated)
                evaluated.append(outcome);
        return evaluated;
    }

    // Starts a check of the request and waits until its outcome is in, then a little more so
    // that a second outcome would show.
    bool RunQuery()
    {
        const qsizetype before = outcomes.size();
        query.StartTrafficQuery(request);
        // Generous: a 32 MiB body under the sanitizers on a busy machine takes its time.
        if (!QTest::qWaitFor([&] { return outcomes.size() > before; }, 120000))
            return false;
        QTest::qWait(50);
        return true;
    }

    // Exactly one outcome, a failure whose cause holds every part given and never the
    // password (unless it is one of the program's own words given here); nothing running.
    void ExpectOneFailure(const QStringList& parts = {})
    {
        QCOMPARE(outcomes.size(), 1);
        const TrafficOutcome& outcome = outcomes[0];
        QVERIFY(!outcome.evaluated);
        QVERIFY(outcome.rows.isEmpty());
        for (const QString& part : parts)
            QVERIFY2(outcome.failureCause.contains(part), qPrintable(outcome.failureCause));
        if (!parts.join(QLatin1Char('\n')).contains(request.password))
            QVERIFY2(
                !outcome.failureCause.contains(request.password), qPrintable(outcome.failureCause));
        QVERIFY(!query.StillExecuting());
    }
};
