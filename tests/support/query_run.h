#pragma once

#include "core/settings/proxy_choice.h"
#include "core/window/apply_traffic_outcome.h"
#include "core/window/program_state.h"
#include "net/direct_transfer.h"
#include "net/traffic_query.h"
#include "net/traffic_request.h"
#include "support/failure_texts.h"
#include "support/fake_traffic_window.h"
#include "support/scripted_prompts.h"

#include <QObject>
#include <QTest>

// A traffic query wired as the main window wires it, with a fake window and scripted prompts:
// the request is built from the fake window's fields and the state's proxy, status texts and
// the outcome go where Form1 sends them.
class QueryRun
{
public:
    ProgramState state;
    FakeTrafficWindow window;
    ScriptedPrompts prompts;
    TrafficQuery query {&DirectTransfer};

    QueryRun()
    {
        QObject::connect(&query, &TrafficQuery::Started, &query, [this] {
            state.StatusTickCount = 0;
            state.StatusTimerActive = true;
        });
        QObject::connect(&query, &TrafficQuery::StatusChanged, &query,
            [this](const QString& text) { window.SetStatusText(text); });
        QObject::connect(
            &query, &TrafficQuery::Evaluated, &query, [this](const TrafficOutcome& outcome) {
                ApplyTrafficOutcome(outcome, state, window, prompts);
            });
    }

    TrafficRequest Request() const
    {
        TrafficRequest request;
        request.domain = window.fields[0];
        request.limitText = window.fields[1];
        request.login = window.fields[2];
        request.password = window.fields[3];
        request.proxy = ConfirmedProxy(window.useProxy, state.ProxyHost, state.ProxyPortNumber);
        return request;
    }

    int Evaluations() const { return int(window.fills.size() + prompts.Messages().size()); }

    // Starts a check of the fields and waits until its evaluation has run, then a little more
    // so that a second message would show.
    bool RunQuery()
    {
        const int before = Evaluations();
        query.StartTrafficQuery(Request());
        // Generous: a 32 MiB body under the sanitizers on a busy machine takes its time.
        if (!QTest::qWaitFor([&] { return Evaluations() > before; }, 120000))
            return false;
        QTest::qWait(50);
        return true;
    }

    // Exactly one failure message whose details hold every part given and never the password
    // (unless it is one of the program's own words given here), the failure status, no chart,
    // nothing running.
    void ExpectOneFailure(const QStringList& details = {})
    {
        QCOMPARE(prompts.Messages().size(), 1);
        const ScriptedPrompts::Shown shown = prompts.Messages()[0];
        // The cause in front (or the words for a page that is no statistics page); which
        // one is the fault matrix's and the message's own test.
        QVERIFY(!shown.text.isEmpty());
        QCOMPARE(shown.icon, Prompts::Icon::Critical);
        for (const QString& part : details)
            QVERIFY2(shown.details.contains(part), qPrintable(shown.details));
        if (!details.join(QLatin1Char('\n')).contains(window.fields[3])) {
            QVERIFY2(!shown.details.contains(window.fields[3]), qPrintable(shown.details));
            QVERIFY2(!shown.text.contains(window.fields[3]), qPrintable(shown.text));
        }
        QCOMPARE(window.StatusText(), kFailureStatus);
        QVERIFY(window.fills.isEmpty());
        QVERIFY(!query.StillExecuting());
    }
};
