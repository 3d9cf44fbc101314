#pragma once

#include <QString>
#include <QtGlobal>

// The values that the main window, the traffic query and the tray icon share for the whole
// run, with the rules by which they change. One object, owned by main() and passed by
// reference; touched on the UI thread only.
class ProgramState
{
public:
    // Start-up: what it found, and that it has finished.
    void SetInternetLevel(qint32 level) { m_internetLevel = level; }
    qint32 InternetLevel() const { return m_internetLevel; } // 0, 4 or 5
    // The INI the run uses, and an INI read under it key by key (ChooseIniFile), or empty.
    void UseIniFiles(const QString& file, const QString& shared);
    const QString& IniFile() const { return m_iniFile; }
    const QString& SharedIniFile() const { return m_sharedIniFile; }
    void FinishLoading() { m_loadComplete = true; }
    bool LoadComplete() const { return m_loadComplete; }

    // The proxy as last stored.
    void SetProxy(const QString& host, qint32 port);
    const QString& ProxyHost() const { return m_proxyHost; }
    qint32 ProxyPortNumber() const { return m_proxyPortNumber; }

    // A run started at logon checks by itself once, until the user or a check ends that.
    void BeginAutostartRun() { m_autostartRun = true; }
    void EndAutostartRun() { m_autostartRun = false; }
    bool AutostartRun() const { return m_autostartRun; }
    // The ticker starts the automatic query once, and not while a check's box is open.
    bool AutomaticQueryDue() const;
    void AutomaticQueryStarted() { m_autoQueryStarted = true; }
    bool AutoQueryStarted() const { return m_autoQueryStarted; }
    // An evaluated check ends the autostart run and its automatic query.
    void CheckEvaluated();

    // A query started: the status line is blanked after the time-out, counted in ticks.
    void QueryStarted();
    // One tick of the window's ticker. True when the status line is to be blanked now; the
    // automatic query may then start again.
    bool StatusTick();
    bool StatusTimerActive() const { return m_statusTimerActive; }
    qint32 StatusTickCount() const { return m_statusTickCount; } // since the last query start
    // Whether the ticker has anything to wait for: an automatic query or a status line to blank.
    bool TickerPending() const;

    // The limit warning is given once per run.
    void LimitWarningGiven() { m_limitWarningShown = true; }
    bool LimitWarningShown() const { return m_limitWarningShown; }

    // A failure or warning box of a check is open. Gives what was set before.
    bool SetEvaluationMessageOpen(bool open);
    bool EvaluationMessageOpen() const { return m_evaluationMessageOpen; }

private:
    bool m_loadComplete = false;
    bool m_autostartRun = false;
    bool m_autoQueryStarted = false;
    bool m_statusTimerActive = false;
    qint32 m_statusTickCount = 0;
    bool m_limitWarningShown = false;
    bool m_evaluationMessageOpen = false;
    QString m_proxyHost;
    qint32 m_proxyPortNumber = 0;
    QString m_iniFile; // full path of Quorvane.INI
    QString m_sharedIniFile;
    qint32 m_internetLevel = 0;
};
