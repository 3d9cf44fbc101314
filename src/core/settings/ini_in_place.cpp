#include "core/settings/ini_in_place.h"

#include "core/settings/ini_location.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <optional>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// On disk, not only in the system's cache, before the next step relies on it.
void Sync(QFile& file)
{
    file.flush();
#if defined(Q_OS_UNIX)
    ::fsync(file.handle());
#endif
}

void SyncFolder(const QString& folder)
{
#if defined(Q_OS_UNIX)
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#else
    Q_UNUSED(folder);
#endif
}

QString PendingPath(const QString& file)
{
    const QByteArray hash = QCryptographicHash::hash(
        QFileInfo(file).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QFileInfo(IniFileInConfigFolder()).absolutePath() + QStringLiteral("/Quorvane.INI.")
        + QString::fromLatin1(hash.toHex().left(16)) + QStringLiteral(".pending");
}

std::optional<QByteArray> ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The content written over the old one, in one piece.
bool Overwrite(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ReadWrite does not cut the file, as WriteOnly would.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 oldSize = file.size();
    const QDateTime oldTime = QFileInfo(path).lastModified();
    // Blank lines to the old length: a kill before the cut below leaves the new content and
    // empty lines, not the new content and the tail of the old one.
    QByteArray padded = content;
    if (padded.size() < oldSize)
        padded.append(QByteArray(oldSize - padded.size(), '\n'));
    if (file.write(padded) != padded.size())
        return false;
    Sync(file);
    if (!file.resize(content.size()))
        return false;
    // QSettings knows a file by size and time of change; a new value of the same length
    // written within the same millisecond would otherwise read as the old one.
    if (QFileInfo(path).lastModified() == oldTime)
        file.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    Sync(file);
    return true;
}

} // namespace

QString PendingIniFile(const QString& file)
{
    const QString pending = PendingPath(file);
    return QFileInfo(pending).isFile() ? pending : QString();
}

bool FinishPendingIniWrite(const QString& file)
{
    const QString pending = PendingIniFile(file);
    if (pending.isEmpty())
        return true;
    const std::optional<QByteArray> content = ReadAll(pending);
    if (!content || !Overwrite(file, *content))
        return false;
    QFile::remove(pending);
    return true;
}

bool WriteIniValueInPlace(const QString& file, const QString& entry, const QString& value)
{
    // An unfinished write is finished first: its content is the newest one.
    if (!FinishPendingIniWrite(file))
        return false;
    const QString pending = PendingPath(file);
    const QString folder = QFileInfo(pending).absolutePath();
    const std::optional<QByteArray> base = ReadAll(file);
    if (!base || !QDir().mkpath(folder))
        return false;

    // The change is made on a private copy in the user's folder, by QSettings as always.
    QTemporaryFile copy(folder + QStringLiteral("/Quorvane.INI.XXXXXX"));
    if (!copy.open() || copy.write(*base) != base->size())
        return false;
    copy.close();
    {
        QSettings ini(copy.fileName(), QSettings::IniFormat);
        ini.setValue(entry, value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile written(copy.fileName());
    if (!written.open(QIODevice::ReadWrite))
        return false;
    const QByteArray content = written.readAll();
    Sync(written);
    written.close();

    // From here on the new content is complete on disk: a kill leaves it pending.
    if (!copy.rename(pending))
        return false;
    copy.setAutoRemove(false);
    SyncFolder(folder);
    if (!Overwrite(file, content))
        return false;
    QFile::remove(pending);
    return true;
}
