#pragma once

#include <QString>
#include <functional>

// The name of the program's autostart entry.
inline const QString kAutostartName = QStringLiteral("Quorvane");

// The value name = data in the list of programs started at logon (the machine's or the user's,
// every logon or the next one only).
void AutostartWrite(const QString& name, const QString& data, bool allUsers, bool runOnce);
void AutostartDelete(const QString& name, bool allUsers, bool runOnce);
bool AutostartExists(const QString& name, bool allUsers, bool runOnce);

// The old way to start at logon: "Quorvane.lnk" in the user's Startup folder. Empty when no
// Startup folder is known.
QString StartupShortcutPath();

// The two file operations of the shortcut migration, replaceable so that a file that cannot be
// deleted can be simulated.
struct ShortcutFileOps
{
    std::function<bool(const QString&)> clearAttributes;
    std::function<bool(const QString&)> remove;
};
ShortcutFileOps RealShortcutFileOps();
