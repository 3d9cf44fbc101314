#pragma once

#include <QString>

// True when the path names an existing ordinary file: not a folder, not hidden (a dot-file
// counts as hidden on Unix), not a system file. On Windows the file itself counts, also a
// shortcut whose target is gone.
bool FileExists(const QString& path);
