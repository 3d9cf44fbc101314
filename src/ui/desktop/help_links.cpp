#include "ui/desktop/help_links.h"

#include "core/window/prompts.h"
#include "ui/desktop/shell_open.h"

#include <QDir>

void ShowHelp(Prompts& prompts, const QString& appPath)
{
    const QString path = FindHelpFile(appPath);
    if (path.isEmpty()) {
        prompts.Message(QStringLiteral("Die Online-Hilfe konnte leider nicht gefunden werden ..."),
            Prompts::Icon::Information);
        return;
    }
    // Without a program to show it the click would do nothing at all; the user can still open
    // the file by hand. The same when the desktop's opener is there but finds no program.
    const auto cannotOpen = [&prompts, path] {
        prompts.Message(QStringLiteral("Die Online-Hilfe konnte nicht geöffnet werden, weil auf "
                                       "diesem System kein Programm zum Anzeigen von Webseiten "
                                       "eingerichtet ist.\n\nSie finden die Hilfe in dieser "
                                       "Datei:\n")
                + QDir::toNativeSeparators(path)
                + QStringLiteral("\n\nÖffnen Sie sie bitte mit Ihrem Browser."),
            Prompts::Icon::Information);
    };
    if (!ShellOpenWatched(path, cannotOpen))
        cannotOpen();
}

void OpenMakerSite()
{
    ShellOpen(QStringLiteral(QUORVANE_MAKER_SITE), kShowMaximized);
}

void OpenPartnerSite()
{
    ShellOpen(QStringLiteral(QUORVANE_PARTNER_SITE), 0);
}
