#include "core/window/apply_traffic_outcome.h"

#include "core/evaluation/limit_rule.h"
#include "core/evaluation/traffic_outcome.h"
#include "core/text/number_text.h"
#include "core/text/placeholders.h"
#include "core/window/failure_message.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"
#include "core/window/traffic_window.h"

namespace {

const char kFailureStatus[] = " Daten können nicht ausgewertet werden";
const char kWarningMessage[]
    = "Warnung:\\n\\nDas Traffic-Limit für diese Website liegt bei %2 MB.\\n\\nZurzeit sind "
      "bereits %1 MB aufgelaufen!";

// Marks the box of an evaluation as open for as long as it is: the ticker starts no request
// meanwhile. Without this an unattended failing run stacked one box inside the other every
// 15 s, resending the credentials each time, until the stack ran out.
class MessageOpen
{
public:
    explicit MessageOpen(ProgramState& state)
        : m_state(state)
        , m_before(state.SetEvaluationMessageOpen(true))
    { }
    ~MessageOpen() { m_state.SetEvaluationMessageOpen(m_before); }
    MessageOpen(const MessageOpen&) = delete;
    MessageOpen& operator=(const MessageOpen&) = delete;

private:
    ProgramState& m_state;
    bool m_before;
};

} // namespace

void ApplyTrafficOutcome(
    const TrafficOutcome& outcome, ProgramState& state, TrafficWindow& window, Prompts& prompts)
{
    if (!outcome.evaluated) {
        // Nothing else changes: the chart keeps its months, the autostart run goes on.
        window.SetStatusText(QString::fromUtf8(kFailureStatus));
        const MessageOpen open(state);
        prompts.MessageWithDetails(
            FailureMessageText(outcome), Prompts::Icon::Critical, outcome.failureCause);
        return;
    }

    window.FillTrafficChart(outcome.rows, outcome.limit);
    if (!state.LimitWarningShown()
        && ExceedsWarningThreshold(outcome.currentTraffic, outcome.limit)) {
        window.ShowWindow();
        // Set before the box opens: an evaluation that runs while it is open stays silent.
        state.LimitWarningGiven();
        const MessageOpen open(state);
        prompts.Message(
            FormatPlaceholders(QString::fromUtf8(kWarningMessage),
                {SingleNumberText(outcome.currentTraffic), SingleNumberText(outcome.limit)}),
            Prompts::Icon::Critical);
    }
    // Unloading only hides the window and asks the program to end; the state outlives it.
    if (state.AutostartRun() && window.AutoUnloadChecked())
        window.UnloadWindow();
    state.CheckEvaluated();
}
