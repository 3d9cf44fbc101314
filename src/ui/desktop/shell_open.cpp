#include "ui/desktop/shell_open.h"

#include <QDesktopServices>

bool ShellOpen(const QString& document, int showMode)
{
    // The desktop's openers take no window mode.
    Q_UNUSED(showMode);
    return QDesktopServices::openUrl(DocumentUrl(document));
}
