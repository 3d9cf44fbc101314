/*
 * Opens the help file and the two web sites through the shell, the maker's site maximized.
 */
#include "ui/help_links.h"

#include "core/window/prompts.h"
#include "ui/shell_open.h"

void ShowHelp(Prompts& prompts, const QString& appPath)
{
    const QString path = FindHelpFile(appPath);
    // An empty path means no help file was found: the user gets a message and nothing opens.
    if (path.isEmpty()) {
        prompts.Message(QStringLiteral("Die Online-Hilfe konnte leider nicht gefunden werden ..."),
            Prompts::Icon::Information);
        return;
    }
    ShellOpen(path, 0);
}

void OpenMakerSite()
{
    ShellOpen(QStringLiteral(QUORVANE_MAKER_SITE), kShowMaximized);
}

void OpenPartnerSite()
{
    ShellOpen(QStringLiteral(QUORVANE_PARTNER_SITE), 0);
}
