#pragma once

class QCheckBox;
class Prompts;

// Sets "Auto&start" from the autostart entry, migrates an old Startup-folder shortcut, then
// arms the box.
void InitAutostartOption(QCheckBox& box, Prompts& prompts);
// Writes or deletes the autostart entry to match the box, once it is armed.
void SetAutostart(QCheckBox& box);
