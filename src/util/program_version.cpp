/*
 * Formats a version as major.minor with a numeric revision, or with a revision letter when flag
 * bit 256 is set.
 */
#include "util/program_version.h"

#include <cmath>

QString ProgramVersionText(quint32 flags, const ProgramVersion& version)
{
    QString revisionPart;
    if ((flags & 256) == 0) {
        revisionPart = QLatin1Char('.') + QString::number(version.revision);
    } else if (version.revision >= 100) {
        // Rounds half to even, so 150 and 250 both give "b".
        const int letter = 96 + int(std::nearbyint(version.revision / 100.0));
        revisionPart = QChar(letter);
    }
    const QString text = QString::number(version.major) + QLatin1Char('.')
        + QString::number(version.minor) + revisionPart;
    // Any other low byte wraps the text, for example " (V1.0.3)".
    if ((flags & 0xFF) == 1)
        return text;
    return QStringLiteral(" (V") + text + QLatin1Char(')');
}
