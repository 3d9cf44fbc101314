#pragma once

#include <QString>

// True when the path names an existing ordinary file: not a folder, not hidden (a dot-file
// counts as hidden here), not a system file.
bool FileExists(const QString& path);
