#pragma once

#include <QString>
#include <QtGlobal>

struct ProgramVersion
{
    int major = QUORVANE_VERSION_MAJOR;
    int minor = QUORVANE_VERSION_MINOR;
    int revision = QUORVANE_VERSION_REVISION;
};

// Flags of ProgramVersionText. The low byte 1 gives the bare version ("1.0.342"), 0 wraps it
// in " (V…)"; bit 256 writes the revision as a letter (342 gives "c").
inline constexpr quint32 kVersionBare = 1;
inline constexpr quint32 kVersionRevisionLetter = 256;

// kVersionBare gives "1.0.342", kVersionRevisionLetter " (V1.0c)".
QString ProgramVersionText(quint32 flags, const ProgramVersion& version = {});
