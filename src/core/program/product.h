#pragma once

#include <QString>

// The names the program goes by: in the settings stores, the autostart entry, window titles
// and the command line. Kept here so that no two places can disagree.
inline const QString kProductName = QStringLiteral("Quorvane");
inline const QString kMakerName = QStringLiteral("Velmorin Software");
// The switch that marks a run started at logon.
inline const QString kAutostartSwitch = QStringLiteral("/AUTOSTART");
// The private INI file beside the program and its one section.
inline const QString kIniFileName = QStringLiteral("Quorvane.INI");
inline const QString kIniSection = QStringLiteral("common");
