#pragma once

#include <QString>

// The history file: history.sqlite in the folder "quorvane" of the user's data folder
// ($XDG_DATA_HOME, ~/.local/share by default; %LOCALAPPDATA% on Windows).
QString HistoryFilePath();
