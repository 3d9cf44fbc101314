#pragma once

#include <QString>

// The list of programs the desktop starts at logon: the machine's or the user's, every logon or
// the next one only. The program itself only ever uses the user's list for every logon; a
// platform without the other lists does nothing for them.
void AutostartWrite(const QString& name, const QString& data, bool allUsers, bool runOnce);
void AutostartDelete(const QString& name, bool allUsers, bool runOnce);
bool AutostartExists(const QString& name, bool allUsers, bool runOnce);

// The old way to start at logon: "Quorvane.lnk" in the user's Startup folder. Empty where no
// Startup folder is known.
QString StartupShortcutPath();
// Whether an old shortcut is there to be migrated: the shortcut file itself, wherever it leads
// (its program may have moved away), and not marked hidden or system, which are left alone.
bool StartupShortcutExists(const QString& path);
