#include "core/ini_file.h"
#include "core/product.h"

#include "core/app_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

constexpr qsizetype kMaxValueLength = 32766;

QString& CurrentPath()
{
    static QString path;
    return path;
}

void TakePath(const QString& path)
{
    if (!path.isEmpty())
        CurrentPath() = path;
}

QString Entry(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The file holds the password, so it is born readable and writable by its owner only; there
// is no moment at which it has wider rights. QSettings keeps the rights of the file it
// replaces, so later writes keep them too.
void CreatePrivateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// QSettings guards every write with "<file>.lock". A writer killed between creating that file
// and writing its process id into it leaves a lock whose owner cannot be told; QSettings then
// waits 30 s for it to go stale, and the window hangs that long at the first change. Such a
// lock is taken over here after 2 s already; a lock of a live writer is waited for as before.
void ClearBrokenLock(const QString& path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(2000);
    if (lock.tryLock(3000))
        lock.unlock();
}

bool FolderWritable(const QString& folder)
{
    // Creating a file tells more than the permission bits: root may write anywhere the bits
    // forbid, but not below a plain file, on a read-only mount or in /proc. The temporary
    // file has a unique name and removes itself.
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral(".quorvane-write-probe-XXXXXX"));
    return probe.open();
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
    if (CurrentPath().isEmpty() || !QFileInfo(CurrentPath()).isFile())
        return defaultValue;
    const QSettings ini(CurrentPath(), QSettings::IniFormat);
    const QVariant value = ini.value(Entry(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with an unquoted comma comes back as a list; keep it as text.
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
    CreatePrivateFile(CurrentPath());
    ClearBrokenLock(CurrentPath());
    QSettings ini(CurrentPath(), QSettings::IniFormat);
    // The file is replaced as a whole, so it is never seen half written. Only when the folder
    // refuses the replacement file (a prepared file beside a program in a locked folder) is
    // the file written in place.
    ini.setAtomicSyncRequired(false);
    ini.setValue(Entry(section, key), value);
    ini.sync();
}

QString IniFilePath(const QString& appPath)
{
    if (!appPath.isEmpty()) {
        const QString besideProgram = appPath + kIniFileName;
        if (QFileInfo(besideProgram).isFile() || FolderWritable(appPath))
            return besideProgram;
    }
    return IniFileInConfigFolder();
}

QString IniFileForReading(const QString& appPath)
{
    if (!appPath.isEmpty()) {
        const QString besideProgram = appPath + kIniFileName;
        // The permission bits instead of a probe file: a reader leaves no trace in the folder.
        if (QFileInfo(besideProgram).isFile() || QFileInfo(appPath).isWritable())
            return besideProgram;
    }
    return IniFileInConfigFolder();
}

QString IniFileInConfigFolder()
{
    const QString configFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + kMakerName + QLatin1Char('/') + kProductName + QLatin1Char('/');
    return QDir::toNativeSeparators(configFolder) + kIniFileName;
}

QString IniFilePath()
{
    return IniFilePath(AppPath());
}
