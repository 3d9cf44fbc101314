#pragma once

#include "query/traffic_row.h"

#include <QObject>
#include <QString>

struct ProgramState;
class Prompts;
class TrafficWindow;

// Fetches the statistics page, follows the transfer, evaluates the page and fills the chart.
class TrafficQuery : public QObject {
    Q_OBJECT
public:
    TrafficQuery(ProgramState& state, TrafficWindow& window, Prompts& prompts,
        QObject* parent = nullptr);
    ~TrafficQuery() override;

    // Starts one request unless one is running or the credentials are incomplete.
    void StartTrafficQuery();
    // Status line: one blank, then the text.
    void ShowStatus(const QString& text);
    // Cancels a running request and returns once nothing runs any more.
    void CancelTransfer();
    // The transfer's running flag.
    bool StillExecuting() const;
    // Evaluates a page (complete) or a failure text (not complete).
    void EvaluateTrafficPage(const QString& page, bool complete);

private:
    ProgramState& m_state;
    TrafficWindow& m_window;
    Prompts& m_prompts;
};
