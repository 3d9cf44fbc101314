#pragma once

#include <QString>
#include <QtGlobal>

struct ProgramVersion
{
    int major = QUORVANE_VERSION_MAJOR;
    int minor = QUORVANE_VERSION_MINOR;
    int revision = QUORVANE_VERSION_REVISION;
};

// The flags of ProgramVersionText.
inline constexpr quint32 kVersionBare = 1; // without " (V" and ")"
inline constexpr quint32 kVersionLetter = 256; // the revision as a letter

// Flag bit 256 writes the revision as a letter (342 gives "c"); low byte 1 gives the bare
// version ("1.0.342"), 0 wraps it as " (V1.0c)".
QString ProgramVersionText(quint32 flags, const ProgramVersion& version = {});
