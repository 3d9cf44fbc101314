#pragma once

#include <QString>

// The value of a key in a section of an INI file, or the default when the file, section or
// key is missing. An empty path means the file used last. Values longer than 32766
// characters come back cut to that length.
QString ReadIniValue(
    const QString& section, const QString& key, const QString& defaultValue, const QString& path);

// Sets a key in a section of an INI file, creating what is missing (the folder included).
// An empty path means the file used last. The file is replaced as a whole, and a file
// created here is readable and writable by its owner only, because it holds the password.
void WriteIniValue(
    const QString& section, const QString& key, const QString& value, const QString& path);

// The INI file used by the last call that passed a path.
QString CurrentIniPath();

// Quorvane.INI beside the program (appPath ends in a separator) when it exists there or the
// folder can be written; otherwise in the user's configuration folder for the program.
QString IniFilePath(const QString& appPath);
QString IniFilePath();

// The same choice for a reader that must not leave a trace: the folder's permission bits
// stand in for the probe file. A missing file beside a writable program folder is still the
// file the window would use, so it is chosen although it does not exist.
QString IniFileForReading(const QString& appPath);

// Quorvane.INI in the user's configuration folder for the program.
QString IniFileInConfigFolder();
