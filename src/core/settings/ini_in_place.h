#pragma once

#include <QString>

// Writing an INI file whose folder takes no new file beside it (a locked program folder with
// a file the user may write), so that it cannot be replaced as a whole. The new content is
// first kept complete in the user's configuration folder (the pending file), then written
// over the old content without cutting it first, padded to at least the old length, then cut
// to its own length, and the pending file is removed. A write killed midway leaves the
// pending file, which readers take for the INI until the next write finishes it: the old
// or the new content, never a part of either.

// Sets the entry ("section/key"); false when nothing was changed.
bool WriteIniValueInPlace(const QString& file, const QString& entry, const QString& value);

// The pending file of an unfinished write to the file, or empty when there is none.
QString PendingIniFile(const QString& file);

// Writes the pending content into the file and removes the pending file. True when there was
// nothing to finish or it is finished.
bool FinishPendingIniWrite(const QString& file);
