#pragma once

#include <QString>

// The value of a key in a section of an INI file, or the default when the file, section or
// key is missing. An empty path means the file used last. Values longer than 32766
// characters come back cut to that length. A write in place that was killed midway is read
// as it was to be written (see ini_in_place.h).
QString ReadIniValue(
    const QString& section, const QString& key, const QString& defaultValue, const QString& path);

// Whether the file holds the key in the section, empty or not. Leaves the file used last as
// it is.
bool HasIniValue(const QString& section, const QString& key, const QString& path);

// Sets a key in a section of an INI file, creating what is missing (the folder included).
// An empty path means the file used last. The file is replaced as a whole, or, where its
// folder takes no new file, written over in place so that a kill leaves the old or the new
// content (ini_in_place.h). It is readable and writable by its owner only after every write,
// because it holds the password. A symlink in the file's place is neither followed nor
// replaced, and a file that cannot be read is not overwritten. False when the value could not
// be stored.
bool WriteIniValue(
    const QString& section, const QString& key, const QString& value, const QString& path);

// The INI file used by the last call that passed a path.
QString CurrentIniPath();
