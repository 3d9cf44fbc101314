#pragma once

#include <QString>

// The failure of an evaluation as the window shows it: status line and message box.
inline const QString kFailureStatus = QString::fromUtf8(" Daten können nicht ausgewertet werden");
inline const QString kFailureMessage = QString::fromUtf8(
    "Bei den erhaltenen Daten handelt es sich offenbar nicht um Ihre Web-Statistik.\r\rBitte "
    "überprüfen Sie Domain-Namen, Login, Passwort und ggf. auch Ihre Verbindung.");
