/*
 * Builds the history file path under the generic writable data location.
 */
#include "store/history_file_path.h"

#include <QStandardPaths>

QString HistoryFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvane/history.sqlite");
}
