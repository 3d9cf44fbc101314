/*
 * Picks the INI file from what InspectPath reports about the file beside the program and about its
 * folder. ChooseIniFile starts from the configuration folder's file and moves to the one beside
 * the program only when the checks pass; Distrust holds the checks for an existing file and
 * returns the first reason one fails, and a non-empty reason becomes the choice's note.
 */
#include "platform/ini_choice.h"

#include "core/program/product.h"
#include "core/settings/ini_location.h"
#include "platform/path_owner.h"

#include <QDir>

namespace {

// Only root or this user are accepted as owners, for the file and its folder alike.
bool OwnerTrusted(const PathOwner& owner)
{
    return owner.ownedByUser || owner.ownedByAdministrator;
}

// Why the file beside the program may not be used, in German; empty when it may.
QString Distrust(const PathOwner& file, const PathOwner& folder)
{
    // The checks run in a fixed order and only the first failure is reported, so a link owned by
    // someone else is reported as a link.
    if (file.link)
        return QStringLiteral("sie ist ein symbolischer Link");
    if (!file.regularFile)
        return QString::fromUtf8("sie ist keine gewöhnliche Datei");
    if (!OwnerTrusted(file))
        return QString::fromUtf8("sie gehört dem Benutzer „%1“, nicht Ihnen oder root")
            .arg(file.ownerName);
    if (file.othersMayWrite)
        return QString::fromUtf8("auch andere Benutzer dürfen sie ändern (Rechte %1)")
            .arg(file.permissions);
    if (!OwnerTrusted(folder))
        return QString::fromUtf8("ihr Ordner gehört dem Benutzer „%1“").arg(folder.ownerName);
    if (folder.othersMayWrite && !folder.sticky)
        return QString::fromUtf8("andere Benutzer dürfen sie in ihrem Ordner ersetzen (Rechte "
                                 "des Ordners %1)")
            .arg(folder.permissions);
    if (!file.userMayRead)
        return QString::fromUtf8("sie lässt sich nicht lesen (Rechte %1)").arg(file.permissions);
    return QString();
}

} // namespace

IniChoice ChooseIniFile(const QString& appPath)
{
    IniChoice choice;
    choice.file = IniFileInConfigFolder();
    // Without a program folder, the configuration folder's file is used and no note is set.
    if (appPath.isEmpty())
        return choice;
    const QString besideProgram = appPath + kIniFileName;
    const PathOwner file = InspectPath(besideProgram);
    const PathOwner folder = InspectPath(appPath);
    if (!file.exists) {
        // A new file is the user's; in a folder of someone else's it would not stay so.
        if (folder.folder && folder.ownedByUser && folder.userMayWrite
            && (!folder.othersMayWrite || folder.sticky))
            choice.file = besideProgram;
        return choice;
    }
    const QString distrust = Distrust(file, folder);
    if (!distrust.isEmpty()) {
        choice.note = QStringLiteral("Einstellungen aus %1 nicht verwendet: %2.")
                          .arg(QDir::toNativeSeparators(besideProgram), distrust);
        return choice;
    }
    // A trusted file the user cannot write is read under the user's own file, which stays the one
    // that changes go to.
    if (file.userMayWrite)
        choice.file = besideProgram;
    else
        choice.shared = besideProgram;
    return choice;
}
