#include "query/traffic_query.h"

#include "app/program_state.h"
#include "app/prompts.h"
#include "query/traffic_window.h"

TrafficQuery::TrafficQuery(ProgramState& state, TrafficWindow& window, Prompts& prompts,
    QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_window(window)
    , m_prompts(prompts)
{
}

TrafficQuery::~TrafficQuery() = default;

void TrafficQuery::StartTrafficQuery() { }

void TrafficQuery::ShowStatus(const QString& text)
{
    m_window.SetStatusText(QLatin1Char(' ') + text);
}

void TrafficQuery::CancelTransfer() { }

bool TrafficQuery::StillExecuting() const
{
    return false;
}

void TrafficQuery::EvaluateTrafficPage(const QString&, bool) { }
