#include "core/apply_traffic_outcome.h"

#include "core/page_evaluation.h"
#include "core/placeholders.h"
#include "core/program_state.h"
#include "core/prompts.h"
#include "core/traffic_outcome.h"
#include "core/traffic_window.h"

namespace {

const char kFailureStatus[] = " Daten können nicht ausgewertet werden";
const char kFailureMessage[]
    = "Bei den erhaltenen Daten handelt es sich offenbar nicht um Ihre Web-Statistik.\\n\\nBitte "
      "überprüfen Sie Domain-Namen, Login, Passwort und ggf. auch Ihre Verbindung.";
const char kWarningMessage[]
    = "Warnung:\\n\\nDas Traffic-Limit für diese Website liegt bei %2 MB.\\n\\nZurzeit sind "
      "bereits %1 MB aufgelaufen!";

} // namespace

void ApplyTrafficOutcome(
    const TrafficOutcome& outcome, ProgramState& state, TrafficWindow& window, Prompts& prompts)
{
    if (!outcome.evaluated) {
        // Nothing else changes: the chart keeps its months, the autostart run goes on.
        window.SetStatusText(QString::fromUtf8(kFailureStatus));
        prompts.MessageWithDetails(FormatPlaceholders(QString::fromUtf8(kFailureMessage)),
            Prompts::Icon::Critical, outcome.failureCause);
        return;
    }

    window.FillTrafficChart(outcome.rows, outcome.limit);
    if (!state.LimitWarningShown
        && ExceedsWarningThreshold(outcome.currentTraffic, outcome.limit)) {
        window.ShowWindow();
        // Set before the box opens: an evaluation that runs while it is open stays silent.
        state.LimitWarningShown = true;
        prompts.Message(
            FormatPlaceholders(QString::fromUtf8(kWarningMessage),
                {SingleNumberText(outcome.currentTraffic), SingleNumberText(outcome.limit)}),
            Prompts::Icon::Critical);
    }
    // Unloading only hides the window and asks the program to end; the state outlives it.
    if (state.AutostartRun && window.AutoUnloadChecked())
        window.UnloadWindow();
    state.AutoQueryStarted = false;
    state.AutostartRun = false;
}
