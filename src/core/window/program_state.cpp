/*
 * The rules by which the shared run state changes. The automatic query is started once and cleared
 * when a check is evaluated or the status time-out passes. The ticker counts toward blanking the
 * status line.
 */
#include "core/window/program_state.h"

#include <utility>

namespace {

// Ticks of the window's ticker (500 ms) before the status line is blanked.
constexpr qint32 kStatusTimeoutTicks = 30;

} // namespace

void ProgramState::UseIniFiles(const QString& file, const QString& shared)
{
    m_iniFile = file;
    m_sharedIniFile = shared;
}

void ProgramState::SetProxy(const QString& host, qint32 port)
{
    m_proxyHost = host;
    m_proxyPortNumber = port;
}

bool ProgramState::AutomaticQueryDue() const
{
    return m_autostartRun && !m_autoQueryStarted && !m_evaluationMessageOpen;
}

void ProgramState::CheckEvaluated()
{
    m_autoQueryStarted = false;
    m_autostartRun = false;
}

void ProgramState::QueryStarted()
{
    m_statusTickCount = 0;
    m_statusTimerActive = true;
}

bool ProgramState::StatusTick()
{
    if (!m_statusTimerActive)
        return false;
    // With 30 ticks of 500 ms the line is blanked 15 s after QueryStarted. Clearing
    // m_autoQueryStarted lets AutomaticQueryDue hold again while the autostart run is still on.
    ++m_statusTickCount;
    if (m_statusTickCount < kStatusTimeoutTicks)
        return false;
    m_statusTimerActive = false;
    m_autoQueryStarted = false;
    return true;
}

bool ProgramState::TickerPending() const
{
    return (m_autostartRun && !m_autoQueryStarted) || m_statusTimerActive;
}

bool ProgramState::SetEvaluationMessageOpen(bool open)
{
    // std::exchange gives the previous flag, so MessageOpen can restore it and nested boxes keep
    // it set until the outermost one closes.
    return std::exchange(m_evaluationMessageOpen, open);
}
