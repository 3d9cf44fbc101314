#include "ui/shell_open.h"

#include <QDesktopServices>

void ShellOpen(const QString& document, int showMode)
{
    // The desktop's openers take no window mode; the result is not looked at either.
    Q_UNUSED(showMode);
    QDesktopServices::openUrl(DocumentUrl(document));
}
