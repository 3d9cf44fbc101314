#pragma once

#include "system/autostart_entry.h"

class QCheckBox;
class Prompts;

// Sets "Auto&start" from the autostart entry, migrates an old Startup-folder shortcut, then
// arms the box (its "Tag" property becomes "OK").
void InitAutostartOption(QCheckBox& box, Prompts& prompts);
void InitAutostartOption(QCheckBox& box, Prompts& prompts, const ShortcutFileOps& files);
// Writes or deletes the autostart entry to match the box, once it is armed.
void SetAutostart(QCheckBox& box);
