#pragma once

#include <QString>
#include <QtGlobal>

// The values that the main window, the traffic query and the tray icon share for the whole
// run. One object, owned by main() and passed by reference; touched on the UI thread only.
struct ProgramState
{
    bool LoadComplete = false; // start-up has finished
    bool AutostartRun = false; // started at logon and still has to check by itself
    bool AutoQueryStarted = false; // the ticker has started the automatic query
    bool StatusTimerActive = false; // the status line is to be cleared after the time-out
    qint32 StatusTickCount = 0; // ticks since the last query start
    bool LimitWarningShown = false; // the limit warning was given in this run
    bool EvaluationMessageOpen = false; // a failure or warning box of a check is open
    QString ProxyHost; // as last stored
    qint32 ProxyPortNumber = 0; // as last stored
    QString IniFile; // full path of Quorvane.INI
    QString SharedIniFile; // an INI read under IniFile key by key (ChooseIniFile), or empty
    qint32 InternetLevel = 0; // 0, 4 or 5, from the start-up check
};
