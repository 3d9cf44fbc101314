/*
 * Decides whether the program file may be named in a logon entry, returning a German message when
 * it may not. The path is made canonical first, then checked in order: that it exists, that it
 * holds no "%", that it lies below none of the temporary folders, and that no step from the file
 * up to the root is controlled by another user. The first failing check gives the message, wrapped
 * by Message.
 */
#include "platform/autostart_location.h"

#include "core/program/product.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each folder is made canonical when it exists, so it compares with the canonical program path; a
// missing one stays as written.
QStringList TemporaryFolders()
{
    QStringList folders {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
        QStringLiteral("/dev/shm")};
    for (QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            folder = canonical;
    }
    return folders;
}

// Requires a separator after the folder, so "/tmpx/app" is not below "/tmp" while "/tmp/app" is.
bool Below(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Another user can change what lies in the folder (or, for the program file, the file
// itself): writable for everyone without the sticky bit, or owned by someone else than this
// user and the administrator.
bool OthersControl(const QString& path)
{
    struct stat info
    {
    };
    // A path that cannot be examined counts as not controlled by others.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Any owner other than root and this effective user is enough, whatever the mode.
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return true;
    return (info.st_mode & S_IWOTH) && !(info.st_mode & S_ISVTX);
}

QString Message(const QString& reason)
{
    return QStringLiteral("Autostart ist nicht möglich: ") + reason
        + QStringLiteral("\r\rBitte legen Sie ") + kProductName
        + QStringLiteral(" zuerst in einen festen Ordner, den nur Sie (oder der Administrator) "
                         "ändern können, und starten Sie es von dort.");
}

} // namespace

std::optional<QString> AutostartLocationProblem(const QString& programFile)
{
    const QString program = QFileInfo(programFile).canonicalFilePath();
    if (program.isEmpty())
        return Message(QStringLiteral("Die Programmdatei ") + programFile
            + QStringLiteral(" ist nicht zu finden."));
    // GNOME does not start an entry whose path holds a "%", however it is escaped.
    if (program.contains(QLatin1Char('%')))
        return Message(QStringLiteral("Der Pfad ") + program
            + QStringLiteral(" enthält ein \"%\"; solche Einträge startet die Arbeitsoberfläche "
                             "nicht."));
    for (const QString& folder : TemporaryFolders()) {
        if (Below(program, folder))
            return Message(kProductName + QStringLiteral(" läuft aus dem temporären Ordner ")
                + QFileInfo(program).path()
                + QStringLiteral(", der wieder gelöscht werden kann und den auch andere "
                                 "Benutzer beschreiben können."));
    }
    // Walks up from the file: "/opt/app/run" checks "/opt/app/run", "/opt/app", "/opt" and then
    // "/", where the loop ends.
    for (QString path = program;; path = QFileInfo(path).path()) {
        if (OthersControl(path))
            return Message(QStringLiteral("Andere Benutzer können ") + path
                + QStringLiteral(" ändern und so beim nächsten Anmelden ein eigenes Programm "
                                 "starten lassen."));
        if (path == QLatin1String("/") || path.isEmpty())
            break;
    }
    return std::nullopt;
}
