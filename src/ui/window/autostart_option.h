#pragma once

#include <QString>

#include <functional>

class QCheckBox;
class Prompts;

// The two file operations of the shortcut migration, replaceable so that a file that cannot be
// deleted can be simulated.
struct ShortcutFileOps
{
    std::function<bool(const QString&)> clearAttributes;
    std::function<bool(const QString&)> remove;
};
ShortcutFileOps RealShortcutFileOps();

// Sets "Auto&start" from the autostart entry, migrates an old Startup-folder shortcut, then
// arms the box (its "Tag" property becomes "OK"). The shortcut is the platform's
// StartupShortcutPath() unless given.
void InitAutostartOption(QCheckBox& box, Prompts& prompts);
void InitAutostartOption(
    QCheckBox& box, Prompts& prompts, const ShortcutFileOps& files, const QString& shortcutPath);
// Writes or deletes the autostart entry to match the box, once it is armed. A program file in a
// place others control is not entered: the box is cleared again and a message says why.
void SetAutostart(QCheckBox& box, Prompts& prompts);
void SetAutostart(QCheckBox& box, Prompts& prompts, const QString& programFile);
