#pragma once

#include <QString>

// The folder of the program file, ending in the platform's separator ("/" here, "\" on
// Windows), so that file names can simply be appended. Empty while no application object
// exists, because only that knows where the program lies.
QString AppPath();

// The path in native form with the platform's separator appended when it does not end in
// one already. On Windows this is WithTrailingBackslash.
QString WithTrailingSeparator(const QString& path);
