#pragma once

#include <QString>

// Quorvane.INI in the user's configuration folder for the program. Which INI the program
// uses is chosen by ChooseIniFile (platform/ini_choice.h); an unfinished write in place waits
// beside it (ini_in_place.h).
QString IniFileInConfigFolder();
