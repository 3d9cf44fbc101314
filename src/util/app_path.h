#pragma once

#include <QString>

// The folder of the program file, ending in the platform's separator ("/" here, "\" on
// Windows), so that file names can simply be appended.
QString AppPath();

// The path with the platform's separator appended when it does not end in one already.
QString WithTrailingSeparator(const QString& path);
