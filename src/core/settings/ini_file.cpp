#include "core/settings/ini_file.h"

#include "core/settings/ini_in_place.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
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

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A link in the file's place could send the password anywhere (its target is written, and
// created with the default rights); the lstat of QFileInfo sees the link itself, dangling or not.
bool IsLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// The file holds the password, so it is born readable and writable by its owner only; there
// is no moment at which it has wider rights. NewOnly also refuses a link that appeared in the
// meantime.
bool CreatePrivateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}

void NarrowToOwner(const QString& path)
{
    constexpr QFileDevice::Permissions kUserBits
        = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    if ((QFile::permissions(path) & ~kUserBits) != kOwnerOnly)
        QFile::setPermissions(path, kOwnerOnly);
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
    if (CurrentPath().isEmpty() || IsLink(CurrentPath()) || !QFileInfo(CurrentPath()).isFile())
        return defaultValue;
    const QString pending = PendingIniFile(CurrentPath());
    const QSettings ini(pending.isEmpty() ? CurrentPath() : pending, QSettings::IniFormat);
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

bool HasIniValue(const QString& section, const QString& key, const QString& path)
{
    if (path.isEmpty() || IsLink(path) || !QFileInfo(path).isFile())
        return false;
    const QString pending = PendingIniFile(path);
    return QSettings(pending.isEmpty() ? path : pending, QSettings::IniFormat)
        .contains(Entry(section, key));
}

bool WriteIniValue(
    const QString& section, const QString& key, const QString& value, const QString& path)
{
    TakePath(path);
    const QString file = CurrentPath();
    if (file.isEmpty() || IsLink(file))
        return false;
    const QFileInfo info(file);
    const bool existed = info.exists(); // now: QFileInfo keeps no missing file's absence
    // What this run cannot read it must not replace: the other keys would be lost.
    if (existed && (!info.isFile() || !info.isReadable()))
        return false;
    if (!CreatePrivateFile(file) || IsLink(file))
        return false;
    // A file made by hand or by an older copy may be readable by others. It is narrowed before
    // the password goes in: the replacement file takes its rights, and a chmod only after the
    // rename would leave the new content readable for a moment. A new file is born private.
    if (existed)
        NarrowToOwner(file);
    ClearBrokenLock(file);
    // The file is replaced as a whole, so it is never seen half written. Where the folder
    // refuses the replacement file (a prepared file beside a program in a locked folder), it
    // is written in place, never cut first.
    if (!FinishPendingIniWrite(file))
        return false;
    if (!FolderWritable(info.absolutePath() + QLatin1Char('/'))) {
        if (!WriteIniValueInPlace(file, Entry(section, key), value))
            return false;
    } else {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(Entry(section, key), value);
        ini.sync();
        if (ini.status() == QSettings::AccessError)
            return false;
    }
    // Whatever happened in between, the file holds the password from now on.
    if (!IsLink(file))
        NarrowToOwner(file);
    return true;
}
