#pragma once

#include <QString>

// The value of a key in a section of an INI file, or the default when the file, section or
// key is missing. An empty path means the file used last. Values longer than 32766
// characters come back cut to that length.
QString ReadIniValue(
    const QString& section, const QString& key, const QString& defaultValue, const QString& path);

// Sets a key in a section of an INI file, creating what is missing (the folder included).
// An empty path means the file used last. The file is replaced as a whole and is readable and
// writable by its owner only after every write, because it holds the password. A symlink in
// the file's place is neither followed nor replaced, and a file that cannot be read is not
// overwritten. False when the value could not be stored.
bool WriteIniValue(
    const QString& section, const QString& key, const QString& value, const QString& path);

// The INI file used by the last call that passed a path.
QString CurrentIniPath();

// Quorvane.INI beside the program (appPath ends in a separator) when this user can read and
// write it there, or when it does not exist yet and the folder is this user's own and
// writable; otherwise in the user's configuration folder for the program. A symlink beside
// the program is never used.
QString IniFilePath(const QString& appPath);
QString IniFilePath();

// The same choice for a reader that must not leave a trace: the folder's permission bits
// stand in for the probe file. A missing file beside a writable program folder is still the
// file the window would use, so it is chosen although it does not exist.
QString IniFileForReading(const QString& appPath);

// Quorvane.INI in the user's configuration folder for the program.
QString IniFileInConfigFolder();
