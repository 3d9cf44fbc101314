#pragma once

#include <QString>

class ConnectionProbe;

// 0, 4 or 5: see ConnectionProbe::ComponentLevel.
int CheckInternetComponents(const ConnectionProbe& probe);

// The connection's description, or the empty text when the machine counts as offline.
// Level 4 answers "Standard-Verbindung" for any connection; any other level uses the
// connection's name, and without useLAN a name beginning with "LAN-" (any letter case) counts
// as offline.
QString ConnectionDescription(int internetLevel, bool useLAN, const ConnectionProbe& probe);
