// Windows keeps "hidden" and "system" as marks of the file, and Qt reports only the first;
// Qt also follows a shortcut (.lnk) to its target, where this test means the file itself.
#include "core/program/file_exists.h"

#include <QDir>

#include <string>
#include <windows.h>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        == 0;
}
