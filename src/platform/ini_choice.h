#pragma once

#include <QString>

// Which Quorvane.INI is used. The window and the headless check both ask here, so that they
// always read the same settings.
struct IniChoice
{
    QString file; // read, and where changes are stored
    // An INI the user may not change (an administrator's), read under `file` key by key:
    // what `file` holds wins. Empty when there is none.
    QString shared;
    // In German: the file beside the program that is not used, and why. Empty when none was
    // passed over.
    QString note;
};

// Quorvane.INI beside the program (appPath ends in a separator) is used only when no one but
// the user and root can have put it there or changed it: a plain file (no link) owned by the
// user or root, writable by its owner alone, in a folder owned by the user or root in which
// no one else may replace it (not writable by others, or sticky). Such a file the user may
// write is read and written there; one the user may only read is `shared`, with the user's
// INI in the configuration folder over it. Any other file there is passed over with a note.
// Without a file there, it is created beside the program only in a folder of the user's own
// that no one else may write; otherwise the INI is the one in the configuration folder. Only
// looks: nothing is created or changed.
IniChoice ChooseIniFile(const QString& appPath);
