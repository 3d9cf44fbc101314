// Where a test puts a "shortcut" of its own: a file, or a symbolic link playing one whose
// program has moved away.
#include "core/program/file_exists.h"
#include "platform/autostart.h"

#include <QByteArray>

#include <filesystem>
#include <system_error>

bool StartupShortcutExists(const QString& path)
{
    if (FileExists(path))
        return true;
    // The link counts by itself, wherever it leads.
    const QByteArray utf8 = path.toUtf8();
    std::error_code error;
    return !path.isEmpty()
        && std::filesystem::exists(std::filesystem::symlink_status(
            std::filesystem::path(reinterpret_cast<const char8_t*>(utf8.constData())), error));
}
