#pragma once

#include <QString>
#include <QStringList>

// What a command line asks for before the window is made: a short German usage text, the
// version, or neither (a normal or an autostart run).
enum class InfoRequest { None, Help, Version };

// The arguments without the program itself. Only a command line of exactly one of the
// switches counts, so "/AUTOSTART" with anything after it keeps being a normal run.
InfoRequest InfoRequestOf(const QStringList& arguments);

// The texts printed for the two requests, each ending in a line break.
QString UsageText();
QString VersionText();
