#pragma once

#include <QString>
#include <QtGlobal>

// An option box as stored: anything that does not read as 0 is ticked.
bool StoredOptionTicked(const QString& stored);

// The stored proxy port as a number; 0 when the text holds no usable number.
qint32 StoredPortNumber(const QString& stored);

// The proxy as the window uses it: "Benutze Prox&y" only counts while "LAN" is ticked too,
// because the window unticks the proxy box at start-up otherwise.
struct StoredProxy
{
    bool inUse = false;
    QString host;
    qint32 port = 0;
};
StoredProxy StoredProxyRule();
