#pragma once

#include "core/evaluation/traffic_outcome.h"
#include "net/page_transfer.h"
#include "net/traffic_request.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Fetches the statistics page, follows the transfer and evaluates the page. It starts from a
// request value and reports by signals: the status texts, and one outcome per check. What
// follows (the chart, the warning, the end of an autostart run) is up to whoever takes it.
class TrafficQuery : public QObject
{
    Q_OBJECT
public:
    // The transfer is made by factory when the first check starts (or Transfer() is asked).
    explicit TrafficQuery(PageTransferFactory factory, QObject* parent = nullptr);
    ~TrafficQuery() override;

    // Starts one request unless one is running or the credentials are incomplete. True when
    // it started.
    bool StartTrafficQuery(const TrafficRequest& request);
    // Reports a status text (StatusChanged); how a status line shows it is the taker's.
    void ShowStatus(const QString& text);
    // Cancels a running request and returns once nothing runs any more.
    void CancelTransfer();
    // The transfer's running flag.
    bool StillExecuting() const;
    // Evaluates a page (complete) or a failure text (not complete) and reports the outcome.
    void EvaluateTrafficPage(const PageBody& page, bool complete);

    // The transfer itself, e.g. to shorten its time-out in tests; made here if there is none.
    PageTransfer& Transfer();
    // Tests: another steady clock (milliseconds) for the turns the others get while the body
    // is read.
    void SetTurnClock(std::function<qint64()> clock);

Q_SIGNALS:
    // A request is about to start; the status texts and the outcome follow.
    void Started();
    // A status text for the status line ("Erhalte Daten ..."), without its leading blank.
    void StatusChanged(const QString& text);
    // One per evaluation, as its last step: nothing of this object is touched afterwards. The
    // limit is the taker's (WithLimit): the query knows the page, not what it is measured by.
    void Evaluated(const TrafficOutcome& outcome);

public Q_SLOTS:
    // The transfer's state changes: 11 failed, 12 response complete; others are ignored.
    void InetCtrl_StateChanged(int state);

private:
    void ReadResponseBody();

    TrafficRequest m_request;
    PageTransferFactory m_factory;
    std::unique_ptr<PageTransfer> m_transfer;
    // The cause of the failure being evaluated, for the message's details.
    QString m_failureCause;
    // Counts starts and cancels, so that a body loop notices that its transfer is gone.
    quint64 m_transferGeneration = 0;
    std::function<qint64()> m_turnClock;
};
