/*
 * Reads and writes single text values in one INI file whose path is kept in a static for the rest
 * of the run. Any call that passes a non-empty path makes it the current one, and later calls may
 * then omit it. Until a path is set, reads return their default and writes do nothing. IniFilePath
 * only chooses where the file should live; it does not set the current path.
 */
#include "system/ini_file.h"

#include "util/app_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// ReadIniValue cuts any longer value to this many characters.
constexpr qsizetype kMaxValueLength = 32766;

QString& CurrentPath()
{
    // Shared by every call; empty until the first non-empty path arrives.
    static QString path;
    return path;
}

void TakePath(const QString& path)
{
    // An empty path keeps the earlier one.
    if (!path.isEmpty())
        CurrentPath() = path;
}

QString Entry(const QString& section, const QString& key)
{
    // QSettings takes "group/key". For example, section "Main" and key "Limit" give "Main/Limit",
    // which IniFormat stores under [Main].
    return section + QLatin1Char('/') + key;
}

// QSettings keeps the permissions of a file it replaces, so creating the file first with
// owner-only rights is enough to keep it that way.
void CreatePrivateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    // The folder may not exist yet, for example a new config folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly fails if the file appeared in the meantime, so an existing file's rights stay as
    // they are.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool FolderWritable(const QString& folder)
{
    // A probe file tells more than the permission bits (read-only mounts, ACLs).
    const QString probe = folder + QStringLiteral(".quorvane-write-probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    // The probe leaves nothing behind in the folder.
    file.remove();
    return true;
}

} // namespace

QString CurrentIniPath()
{
    return CurrentPath();
}

QString ReadIniValue(
    const QString& section, const QString& key, const QString& defaultValue, const QString& path)
{
    TakePath(path);
    if (CurrentPath().isEmpty())
        return defaultValue;
    QSettings ini(CurrentPath(), QSettings::IniFormat);
    const QVariant value = ini.value(Entry(section, key));
    if (!value.isValid())
        return defaultValue;
    // QSettings reads an unquoted value that contains commas as a list, so the parts are joined
    // back into one text.
    QString text = value.typeId() == QMetaType::QStringList
        ? value.toStringList().join(QStringLiteral(", "))
        : value.toString();
    text.truncate(kMaxValueLength);
    return text;
}

void WriteIniValue(
    const QString& section, const QString& key, const QString& value, const QString& path)
{
    TakePath(path);
    if (CurrentPath().isEmpty())
        return;
    // This runs before QSettings touches the file, so a new file starts with owner-only rights.
    CreatePrivateFile(CurrentPath());
    QSettings ini(CurrentPath(), QSettings::IniFormat);
    ini.setValue(Entry(section, key), value);
    ini.sync();
}

QString IniFilePath(const QString& appPath)
{
    // appPath is joined without a separator, as in FolderWritable, so it must end in one.
    const QString besideProgram = appPath + QStringLiteral("Quorvane.INI");
    // An existing file wins even in a read-only folder. Otherwise the program's folder is used
    // only if a probe file can be written there.
    if (QFileInfo::exists(besideProgram) || FolderWritable(appPath))
        return besideProgram;
    const QString configFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Velmorin Software/Quorvane/");
    // Otherwise the file goes in a per-user config folder, with native separators.
    return QDir::toNativeSeparators(configFolder) + QStringLiteral("Quorvane.INI");
}

QString IniFilePath()
{
    return IniFilePath(AppPath());
}
