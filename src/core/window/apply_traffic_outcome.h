#pragma once

class ProgramState;
struct TrafficOutcome;
class Prompts;
class TrafficWindow;

// Carries out what follows a check: on success the chart is filled, the limit warning given
// once per run and an autostart run ended; on failure the status line and the failure message.
void ApplyTrafficOutcome(
    const TrafficOutcome& outcome, ProgramState& state, TrafficWindow& window, Prompts& prompts);
