#pragma once

#include <QList>
#include <QString>

// One month of the statistics table.
struct TrafficRow
{
    QString label; // lower case, as on the page, surrounding blanks kept
    float traffic = 0; // megabytes

    bool operator==(const TrafficRow&) const = default;
};

using TrafficRows = QList<TrafficRow>;
