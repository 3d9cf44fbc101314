#include "store/history_schema.h"

QStringList HistoryMigration(int version)
{
    switch (version) {
    case 1:
        // One row per domain and ten-minute slot (the key keeps the bound); times in UTC
        // milliseconds. The notifications given, per domain, local month and condition.
        return {
            QStringLiteral("CREATE TABLE samples ("
                           " domain TEXT NOT NULL,"
                           " slot INTEGER NOT NULL,"
                           " time_ms INTEGER NOT NULL,"
                           " month_label TEXT NOT NULL,"
                           " traffic_mb REAL NOT NULL,"
                           " limit_mb REAL NOT NULL,"
                           " PRIMARY KEY (domain, slot)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE notifications ("
                           " domain TEXT NOT NULL,"
                           " month TEXT NOT NULL,"
                           " condition TEXT NOT NULL,"
                           " given_ms INTEGER NOT NULL,"
                           " PRIMARY KEY (domain, month, condition)) WITHOUT ROWID"),
        };
    default:
        return {};
    }
}
